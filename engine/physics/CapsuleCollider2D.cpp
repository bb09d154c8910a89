/*
 * Builds a capsule from up to three Box2D shapes in the carrying body's frame, and reports changes
 * of size or direction through shapeChanged.
 */
#include "engine/physics/CapsuleCollider2D.h"

#include <cmath>

#include <box2d/box2d.h>
#include <fmt/format.h>

namespace pf {

void CapsuleCollider2D::setSize(Vec2 s) {
    size_ = s;
    shapeChanged();
}

void CapsuleCollider2D::setDirection(CapsuleDirection d) {
    direction_ = d;
    shapeChanged();
}

std::string CapsuleCollider2D::validate() const {
    if (!std::isfinite(size_.x) || !std::isfinite(size_.y) || !(size_.x > 0) || !(size_.y > 0))
        return fmt::format("size must be above 0 on both axes, got [{}, {}]", size_.x, size_.y);
    return validateBase();
}

// Box2D 2.4 has no capsule: a box for the straight middle and a circle at each end.
void CapsuleCollider2D::makeShapes(const ShapeFrame& f, ShapeList& out) const {
    float lx = f.ex.magnitude(), ly = f.ey.magnitude();
    // Both lengths are divisors on the next line, so an axis scaled to zero ends here with no
    // shapes.
    if (!(lx > 0) || !(ly > 0)) return;
    Vec2 ux = f.ex / lx, uy = f.ey / ly;
    float w = std::abs(size_.x) * lx, h = std::abs(size_.y) * ly;
    bool vertical = direction_ == CapsuleDirection::Vertical;
    float across = vertical ? w : h, along = vertical ? h : w;
    Vec2 axis = vertical ? uy : ux;
    float r = across * 0.5f;
    if (!(r > 1e-4f)) return;
    // Half the straight part: a vertical 1 x 4 capsule has r = 0.5 and half = 1.5. A vertical 2 x
    // 1 one would give -0.5, is clamped to 0 and becomes a single circle of radius 1.
    float half = std::max(0.0f, along * 0.5f - r);
    Vec2 c = f.apply(offset());
    auto circleAt = [&](Vec2 p) {
        auto s = std::make_unique<b2CircleShape>();
        s->m_p = {p.x, p.y};
        s->m_radius = r;
        out.push_back(std::move(s));
    };
    if (half < 1e-4f) {
        circleAt(c);
        return;
    }
    auto box = std::make_unique<b2PolygonShape>();
    // The box is turned to ux, so its first extent is always the one across a vertical capsule.
    float hx = vertical ? r : half, hy = vertical ? half : r;
    box->SetAsBox(hx, hy, {c.x, c.y}, std::atan2(ux.y, ux.x));
    out.push_back(std::move(box));
    circleAt(c + axis * half);
    circleAt(c - axis * half);
}

} // namespace pf
