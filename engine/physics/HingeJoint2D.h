#pragma once
#include "engine/physics/Joint2D.h"

namespace pf {

/// A pin through the anchors that the own body turns about. Angles (degrees) are the own body's turn
/// relative to the connected one since the joint entered the world, counter-clockwise positive.
class HingeJoint2D : public Joint2D {
  public:
    [[nodiscard]] bool useLimits() const { return useLimits_; }
    void setUseLimits(bool u);
    [[nodiscard]] float lowerAngle() const { return lowerAngle_; }
    [[nodiscard]] float upperAngle() const { return upperAngle_; }
    void setLimits(float lowerDegrees, float upperDegrees);
    [[nodiscard]] bool useMotor() const { return useMotor_; }
    void setUseMotor(bool u);
    /// Degrees per second.
    [[nodiscard]] float motorSpeed() const { return motorSpeed_; }
    void setMotorSpeed(float degreesPerSecond);
    [[nodiscard]] float maxMotorTorque() const { return maxMotorTorque_; }
    void setMaxMotorTorque(float t);
    [[nodiscard]] float jointAngle() const;
    [[nodiscard]] float jointSpeed() const;
    [[nodiscard]] std::string validate() const override;
    b2Joint* createJoint(b2World& world, const Bodies& b) override;

  private:
    friend void registerPhysicsTypes(Registry& r);
    bool useLimits_ = false;
    float lowerAngle_ = 0;
    float upperAngle_ = 359;
    bool useMotor_ = false;
    float motorSpeed_ = 0;
    float maxMotorTorque_ = 10000;
};

} // namespace pf
