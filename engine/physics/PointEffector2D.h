#pragma once
#include <string>

#include "engine/Component.h"
#include "engine/Math.h"

namespace pf {

enum class EffectorForceMode { Constant, InverseLinear, InverseSquared };

/// A radial force zone: pushes each dynamic body touching a collider of this object away from the
/// object's position (a negative magnitude pulls it in), every physics step while enabled. With
/// inverse modes the force falls off with distance times `distanceScale`.
class PointEffector2D : public Component {
  public:
    float forceMagnitude = 0;
    EffectorForceMode forceMode = EffectorForceMode::Constant;
    float distanceScale = 1;
    float drag = 0;
    float angularDrag = 0;

    /// The force on a body whose centre of mass is at `bodyPoint`.
    [[nodiscard]] Vec2 forceAt(Vec2 bodyPoint) const;
    [[nodiscard]] std::string validate() const override;

  protected:
    void onCreated() override;
    void onRemoved() override;
};

} // namespace pf
