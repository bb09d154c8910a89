/*
 * Moves a point mass by semi-implicit Euler: the velocity is updated first, and the new velocity
 * then moves the object.
 */
#include "engine/physics/Rigidbody3D.h"

#include <cmath>

#include <fmt/format.h>

#include "engine/Game.h"
#include "engine/physics/Physics2D.h"

namespace pf {

void Rigidbody3D::onCreated() {
    game().physics().body3dAdded(*this);
}
void Rigidbody3D::onRemoved() {
    game().physics().body3dRemoved(*this);
}

void Rigidbody3D::addImpulse(Vec3 impulse) {
    if (!isKinematic) velocity_ += impulse / mass;
}

void Rigidbody3D::integrate(float dt, Vec3 g) {
    Vec3 force = force_;
    // Cleared before the kinematic check, so forces added while kinematic do not pile up for
    // later.
    force_ = {};
    if (isKinematic) return;
    Vec3 a = force / mass;
    if (useGravity) a += g;
    velocity_ += a * dt;
    // With drag above 0 the factor cannot reverse the motion: drag 2 at dt 0.5 halves the
    // velocity.
    if (drag > 0) velocity_ = velocity_ * (1.0f / (1.0f + drag * dt));
    GameObject& o = gameObject();
    o.setPosition(o.position() + velocity_ * dt);
}

std::string Rigidbody3D::validate() const {
    if (!std::isfinite(mass) || !(mass > 0)) return fmt::format("mass must be above 0, got {}", mass);
    if (!std::isfinite(drag) || drag < 0) return fmt::format("drag must not be negative, got {}", drag);
    return {};
}

} // namespace pf
