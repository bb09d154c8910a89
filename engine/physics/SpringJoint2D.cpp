#include "engine/physics/SpringJoint2D.h"

#include <cfloat>
#include <cmath>

#include <box2d/box2d.h>
#include <fmt/format.h>

namespace pf {

namespace {
void tune(b2DistanceJoint* j, float length, float frequency, float ratio) {
    float len = std::max(length, b2_linearSlop);
    j->SetLength(len);
    if (frequency > 0) {
        float stiffness = 0, damping = 0;
        b2LinearStiffness(stiffness, damping, frequency, ratio, j->GetBodyA(), j->GetBodyB());
        j->SetMinLength(0);
        j->SetMaxLength(FLT_MAX);
        j->SetStiffness(stiffness);
        j->SetDamping(damping);
    } else {
        j->SetMinLength(len);
        j->SetMaxLength(len);
        j->SetStiffness(0);
        j->SetDamping(0);
    }
}
} // namespace

void SpringJoint2D::configure(const Bodies& b) {
    if (autoConfigureDistance_) distance_ = pf::distance(b.anchorWorld, b.connectedAnchorWorld);
}

bool SpringJoint2D::pointSpring(const Bodies& b) const {
    // A spring of no length to the world has no line to pull along: it pulls towards its anchor point
    // in every direction (a distance spring would let the body circle round the anchor for ever).
    return distance_ <= b2_linearSlop && frequency_ > 0 && !connectedBody() &&
           b.connected->GetType() == b2_staticBody;
}

b2Joint* SpringJoint2D::createJoint(b2World& world, const Bodies& b) {
    if (pointSpring(b)) {
        b2MouseJointDef m;
        m.bodyA = b.connected;
        m.bodyB = b.own;
        // Box2D takes the body's point under the target as the pulled point: that must be our anchor,
        // wherever the body is when the spring is switched on.
        m.target = {b.anchorWorld.x, b.anchorWorld.y};
        m.maxForce = 1e9f;
        b2LinearStiffness(m.stiffness, m.damping, frequency_, dampingRatio_, b.connected, b.own);
        auto* j = static_cast<b2MouseJoint*>(world.CreateJoint(&m));
        j->SetTarget({b.connectedAnchorWorld.x, b.connectedAnchorWorld.y});
        return j;
    }
    b2DistanceJointDef d;
    fillDef(d, b);
    d.length = std::max(distance_, b2_linearSlop);
    auto* j = static_cast<b2DistanceJoint*>(world.CreateJoint(&d));
    tune(j, distance_, frequency_, dampingRatio_);
    return j;
}

void SpringJoint2D::refresh() {
    b2Joint* j = joint();
    if (!j) return;
    if (j->GetType() == e_mouseJoint) {
        auto* m = static_cast<b2MouseJoint*>(j);
        float stiffness = 0, damping = 0;
        b2LinearStiffness(stiffness, damping, frequency_, dampingRatio_, m->GetBodyA(), m->GetBodyB());
        m->SetStiffness(stiffness);
        m->SetDamping(damping);
        return;
    }
    tune(static_cast<b2DistanceJoint*>(j), distance_, frequency_, dampingRatio_);
}

void SpringJoint2D::setDistance(float d) {
    distance_ = d;
    autoConfigureDistance_ = false;
    refresh();
}

void SpringJoint2D::setFrequency(float hz) {
    frequency_ = hz;
    refresh();
}

void SpringJoint2D::setDampingRatio(float r) {
    dampingRatio_ = r;
    refresh();
}

std::string SpringJoint2D::validate() const {
    for (float v : {distance_, frequency_, dampingRatio_})
        if (!std::isfinite(v)) return "values must be finite numbers";
    if (distance_ < 0) return fmt::format("distance must not be negative, got {}", distance_);
    if (frequency_ < 0) return fmt::format("frequency must not be negative, got {}", frequency_);
    if (dampingRatio_ < 0) return fmt::format("dampingRatio must not be negative, got {}", dampingRatio_);
    return Joint2D::validate();
}

} // namespace pf
