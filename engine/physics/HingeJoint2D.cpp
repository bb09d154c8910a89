/*
 * Builds a Box2D revolute joint from settings kept in degrees, converting to radians on the way in
 * and back on the way out. The setters store a value and then alter a live joint in place, so its
 * reference angle, and with it the meaning of the limits, stays unchanged.
 */
#include "engine/physics/HingeJoint2D.h"

#include <cmath>

#include <box2d/box2d.h>
#include <fmt/format.h>

namespace pf {

namespace {
b2RevoluteJoint* revolute(b2Joint* j) {
    // The unchecked cast relies on createJoint() having made a revolute joint.
    return static_cast<b2RevoluteJoint*>(j);
}
} // namespace

b2Joint* HingeJoint2D::createJoint(b2World& world, const Bodies& b) {
    b2RevoluteJointDef d;
    fillDef(d, b);
    // Makes the pose at creation read as angle 0.
    d.referenceAngle = b.own->GetAngle() - b.connected->GetAngle();
    d.enableLimit = useLimits_;
    d.lowerAngle = lowerAngle_ * kDeg2Rad;
    d.upperAngle = upperAngle_ * kDeg2Rad;
    d.enableMotor = useMotor_;
    d.motorSpeed = motorSpeed_ * kDeg2Rad;
    d.maxMotorTorque = maxMotorTorque_;
    return world.CreateJoint(&d);
}

void HingeJoint2D::setUseLimits(bool u) {
    useLimits_ = u;
    if (joint()) revolute(joint())->EnableLimit(u);
}

void HingeJoint2D::setLimits(float lower, float upper) {
    // Swapped arguments are put in order: (90, -45) is stored as -45 and 90.
    lowerAngle_ = std::min(lower, upper);
    upperAngle_ = std::max(lower, upper);
    if (joint()) revolute(joint())->SetLimits(lowerAngle_ * kDeg2Rad, upperAngle_ * kDeg2Rad);
}

void HingeJoint2D::setUseMotor(bool u) {
    useMotor_ = u;
    if (joint()) revolute(joint())->EnableMotor(u);
}

void HingeJoint2D::setMotorSpeed(float s) {
    motorSpeed_ = s;
    if (joint()) revolute(joint())->SetMotorSpeed(s * kDeg2Rad);
}

void HingeJoint2D::setMaxMotorTorque(float t) {
    maxMotorTorque_ = t;
    if (joint()) revolute(joint())->SetMaxMotorTorque(t);
}

float HingeJoint2D::jointAngle() const {
    return joint() ? revolute(joint())->GetJointAngle() * kRad2Deg : 0.0f;
}
float HingeJoint2D::jointSpeed() const {
    return joint() ? revolute(joint())->GetJointSpeed() * kRad2Deg : 0.0f;
}

std::string HingeJoint2D::validate() const {
    // Finiteness comes first, because a NaN would pass both comparisons below.
    for (float v : {lowerAngle_, upperAngle_, motorSpeed_, maxMotorTorque_})
        if (!std::isfinite(v)) return "values must be finite numbers";
    if (lowerAngle_ > upperAngle_)
        return fmt::format("lowerAngle ({}) must not be above upperAngle ({})", lowerAngle_, upperAngle_);
    if (maxMotorTorque_ < 0)
        return fmt::format("maxMotorTorque must not be negative, got {}", maxMotorTorque_);
    return Joint2D::validate();
}

} // namespace pf
