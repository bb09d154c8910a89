/*
 * Turns a stored distance into a Box2D distance joint and keeps a live joint in step with later
 * changes. Creation and both setters share one helper, which sets the length limits that make the
 * joint a rod or a rope.
 */
#include "engine/physics/DistanceJoint2D.h"

#include <cmath>

#include <box2d/box2d.h>
#include <fmt/format.h>

namespace pf {

namespace {
void tune(b2DistanceJoint* j, float length, bool maxOnly) {
    // A distance of 0 becomes b2_linearSlop, so the joint has a usable length.
    float len = std::max(length, b2_linearSlop);
    j->SetLength(len);
    j->SetMinLength(maxOnly ? 0.0f : len);
    j->SetMaxLength(len);
}
} // namespace

void DistanceJoint2D::configure(const Bodies& b) {
    if (autoConfigureDistance_) distance_ = pf::distance(b.anchorWorld, b.connectedAnchorWorld);
}

b2Joint* DistanceJoint2D::createJoint(b2World& world, const Bodies& b) {
    b2DistanceJointDef d;
    fillDef(d, b);
    d.length = std::max(distance_, b2_linearSlop);
    auto* j = static_cast<b2DistanceJoint*>(world.CreateJoint(&d));
    tune(j, distance_, maxDistanceOnly_);
    return j;
}

void DistanceJoint2D::setDistance(float d) {
    distance_ = d;
    // Otherwise configure() would replace this value when the joint first enters the world.
    autoConfigureDistance_ = false;
    if (auto* j = static_cast<b2DistanceJoint*>(joint())) tune(j, distance_, maxDistanceOnly_);
}

void DistanceJoint2D::setMaxDistanceOnly(bool m) {
    maxDistanceOnly_ = m;
    if (auto* j = static_cast<b2DistanceJoint*>(joint())) tune(j, distance_, maxDistanceOnly_);
}

std::string DistanceJoint2D::validate() const {
    if (!std::isfinite(distance_) || distance_ < 0)
        return fmt::format("distance must not be negative, got {}", distance_);
    return Joint2D::validate();
}

} // namespace pf
