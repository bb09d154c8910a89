/*
 * Registers a force zone with the physics world when it is created, withdraws it when removed, and
 * turns its angle into a unit push direction.
 */
#include "engine/physics/AreaEffector2D.h"

#include <cmath>

#include <fmt/format.h>

#include "engine/Game.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/PhysicsPose.h"

namespace pf {

void AreaEffector2D::onCreated() {
    game().physics().effectorAdded(*this);
}
void AreaEffector2D::onRemoved() {
    game().physics().effectorRemoved(*this);
}

Vec2 AreaEffector2D::forceDirection() const {
    // For example, forceAngle 90 on an object turned by 90 gives 180 degrees, so (-1, 0).
    float a = forceAngle + (useGlobalAngle || !attached() ? 0.0f : objectAngle(gameObject()));
    a *= kDeg2Rad;
    return {std::cos(a), std::sin(a)};
}

std::string AreaEffector2D::validate() const {
    for (float v : {forceAngle, forceMagnitude, drag, angularDrag})
        if (!std::isfinite(v)) return "values must be finite numbers";
    if (drag < 0 || angularDrag < 0) return "drag must not be negative";
    return {};
}

} // namespace pf
