#pragma once
#include "engine/Behaviour.h"

namespace pf {

class Pins;

/// A ring in the air for the drag-to-throw ball, which flies on its 3D body and touches nothing: a
/// thrown ball (tagged "Player", with a 3D body) whose path this frame passes within `radius` of the
/// ring's centre knocks the pin on the same object, which then counts down as any pin does.
class Hoop : public Behaviour {
  public:
    float radius = 0.35f;

    void start() override;
    void lateUpdate() override;

    /// Whether the segment from `a` to `b` comes within `r` of `c` (x and y only).
    [[nodiscard]] static bool passesWithin(Vec2 a, Vec2 b, Vec2 c, float r);

  private:
    Ref<Pins> pin;
};

} // namespace pf
