#pragma once
#include <vector>

#include "engine/Behaviour.h"

namespace pf {

class Rigidbody2D;

/// Swipe kick with a curve: a stroke drawn anywhere but on a button (in screen pixels) gives the ball its
/// heading, from the stroke's first to its last point, and the ball is pushed along it every frame from
/// then on. Each bulge of the stroke off that line becomes one sideways push, `curveAfter` apart.
class PlayerController2 : public Behaviour {
  public:
    std::vector<Vec2> pointTrack;
    bool mouseDown = false;
    bool kicked = false;
    Vec2 direction{};
    std::vector<Vec2> curveOffsets;
    Ref<Rigidbody2D> rb;
    float speed = 0;
    float curveAfter = 0;
    float curveAmount = 0;

    void start() override;
    void update() override;

    Routine SavePoints();
    Routine CurvedForce();

    /// One offset per bulge of the stroke off the line from its first point along `heading`: the point
    /// of the bulge farthest from that line, in stroke order. Points within 10 pixels of it are ignored.
    [[nodiscard]] static std::vector<Vec2> strokeBulges(const std::vector<Vec2>& stroke, Vec2 heading);

  private:
    /// A new point is recorded only this far (squared pixels) from the last one.
    static constexpr float kRecordTolerance = 25;
};

} // namespace pf
