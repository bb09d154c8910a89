#pragma once
#include <string>

#include "engine/Component.h"
#include "engine/Math.h"

namespace pf {

class Registry;

/// A force zone: every physics step while enabled, each dynamic body touching a collider of this
/// object (normally a trigger) is pushed with `forceMagnitude` newtons along `forceAngle`, and slowed
/// by `drag` (per second, times its mass).
class AreaEffector2D : public Component {
  public:
    /// Degrees, 0 = +x; turned with the object unless `useGlobalAngle`.
    float forceAngle = 0;
    bool useGlobalAngle = false;
    float forceMagnitude = 0;
    float drag = 0;
    float angularDrag = 0;

    [[nodiscard]] Vec2 forceDirection() const;
    [[nodiscard]] std::string validate() const override;

  protected:
    void onCreated() override;
    void onRemoved() override;
};

} // namespace pf
