/*
 * Welds two bodies at their current relative angle, rigidly or with an angular spring. Box2D
 * derives the spring's stiffness from both bodies' inertia, so refresh() recomputes it for a live
 * joint.
 */
#include "engine/physics/FixedJoint2D.h"

#include <cmath>

#include <box2d/box2d.h>
#include <fmt/format.h>

namespace pf {

b2Joint* FixedJoint2D::createJoint(b2World& world, const Bodies& b) {
    b2WeldJointDef d;
    fillDef(d, b);
    // Body B's angle minus body A's, matching fillDef(), so the present pose becomes the rest
    // pose.
    d.referenceAngle = b.own->GetAngle() - b.connected->GetAngle();
    if (frequency_ > 0)
        b2AngularStiffness(d.stiffness, d.damping, frequency_, dampingRatio_, d.bodyA, d.bodyB);
    return world.CreateJoint(&d);
}

void FixedJoint2D::refresh() {
    auto* j = static_cast<b2WeldJoint*>(joint());
    // A rigid weld has no spring values to update.
    if (!j || !(frequency_ > 0)) return;
    float stiffness = 0, damping = 0;
    b2AngularStiffness(stiffness, damping, frequency_, dampingRatio_, j->GetBodyA(), j->GetBodyB());
    j->SetStiffness(stiffness);
    j->SetDamping(damping);
}

std::string FixedJoint2D::validate() const {
    if (!std::isfinite(frequency_) || frequency_ < 0)
        return fmt::format("frequency must not be negative, got {}", frequency_);
    if (!std::isfinite(dampingRatio_) || dampingRatio_ < 0)
        return fmt::format("dampingRatio must not be negative, got {}", dampingRatio_);
    return Joint2D::validate();
}

} // namespace pf
