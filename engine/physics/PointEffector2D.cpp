/*
 * Reports the effector to the game's physics when it is created and removed, and works out the
 * radial force for one point at a time, measured from the object's current position, or from the
 * origin while unattached.
 */
#include "engine/physics/PointEffector2D.h"

#include <cmath>

#include <fmt/format.h>

#include "engine/Game.h"
#include "engine/physics/Physics2D.h"

namespace pf {

void PointEffector2D::onCreated() {
    game().physics().effectorAdded(*this);
}
void PointEffector2D::onRemoved() {
    game().physics().effectorRemoved(*this);
}

Vec2 PointEffector2D::forceAt(Vec2 p) const {
    Vec2 from = attached() ? gameObject().position().xy() : Vec2{};
    Vec2 d = p - from;
    float len = d.magnitude();
    if (len < 1e-5f) return {};
    // The floor keeps the inverse modes finite near the centre: magnitude 10 with InverseSquared
    // gives at most 10 / 1e-6.
    float scaled = std::max(len * distanceScale, 1e-3f);
    float f = forceMagnitude;
    if (forceMode == EffectorForceMode::InverseLinear)
        f /= scaled;
    else if (forceMode == EffectorForceMode::InverseSquared)
        f /= scaled * scaled;
    return d / len * f;
}

std::string PointEffector2D::validate() const {
    for (float v : {forceMagnitude, distanceScale, drag, angularDrag})
        if (!std::isfinite(v)) return "values must be finite numbers";
    if (!(distanceScale > 0)) return fmt::format("distanceScale must be above 0, got {}", distanceScale);
    if (drag < 0 || angularDrag < 0) return "drag must not be negative";
    return {};
}

} // namespace pf
