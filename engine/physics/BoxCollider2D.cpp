/*
 * Turns a box size into one Box2D polygon in the carrying body's frame and reports size changes
 * through shapeChanged.
 */
#include "engine/physics/BoxCollider2D.h"

#include <cmath>

#include <box2d/box2d.h>
#include <fmt/format.h>

namespace pf {

void BoxCollider2D::setSize(Vec2 s) {
    size_ = s;
    shapeChanged();
}

std::string BoxCollider2D::validate() const {
    if (!std::isfinite(size_.x) || !std::isfinite(size_.y) || !(size_.x > 0) || !(size_.y > 0))
        return fmt::format("size must be above 0 on both axes, got [{}, {}]", size_.x, size_.y);
    return validateBase();
}

void BoxCollider2D::makeShapes(const ShapeFrame& f, ShapeList& out) const {
    float hx = std::abs(size_.x) * f.ex.magnitude() * 0.5f;
    float hy = std::abs(size_.y) * f.ey.magnitude() * 0.5f;
    // A box scaled almost flat on either axis gets no shape at all.
    if (!(hx > 1e-4f) || !(hy > 1e-4f)) return;
    Vec2 c = f.apply(offset());
    auto box = std::make_unique<b2PolygonShape>();
    // The angle comes from the frame's x axis alone, so a skewed frame still gives a true
    // rectangle.
    box->SetAsBox(hx, hy, {c.x, c.y}, std::atan2(f.ex.y, f.ex.x));
    out.push_back(std::move(box));
}

} // namespace pf
