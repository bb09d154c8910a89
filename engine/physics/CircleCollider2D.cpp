/*
 * Turns a radius into one Box2D circle in the carrying body's frame and reports radius changes
 * through shapeChanged.
 */
#include "engine/physics/CircleCollider2D.h"

#include <cmath>

#include <box2d/box2d.h>
#include <fmt/format.h>

namespace pf {

void CircleCollider2D::setRadius(float r) {
    radius_ = r;
    shapeChanged();
}

std::string CircleCollider2D::validate() const {
    if (!std::isfinite(radius_) || !(radius_ > 0))
        return fmt::format("radius must be above 0, got {}", radius_);
    return validateBase();
}

void CircleCollider2D::makeShapes(const ShapeFrame& f, ShapeList& out) const {
    float r = std::abs(radius_) * f.radiusScale;
    // Too small a circle gets no shape; radius 0.5 with radiusScale 3 passes as 1.5.
    if (!(r > 1e-4f)) return;
    Vec2 c = f.apply(offset());
    auto circle = std::make_unique<b2CircleShape>();
    circle->m_p = {c.x, c.y};
    circle->m_radius = r;
    out.push_back(std::move(circle));
}

} // namespace pf
