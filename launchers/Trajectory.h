#pragma once
#include <vector>

#include "engine/Assets.h"
#include "engine/Behaviour.h"

namespace pf {

/// Drag-to-throw, one throw per launcher: a press anywhere (not on a button) makes a hidden ball ready;
/// while held, the launcher turns towards the pointer and 30 dots show the path; the release throws the
/// ball (on its 3D body) towards the pointer, `power` per unit of distance. Then it ignores all input.
class Trajectory : public Behaviour {
  public:
    TemplateRef TrajectoryPointTemplate;
    TemplateRef BallTemplate;
    Ref<GameObject> ball;
    bool isPressed = false;
    bool isBallThrown = false;
    const float power = 25;
    const int numOfTrajectoryPoints = 30;
    std::vector<Ref<GameObject>> trajectoryPoints;

    void start() override;
    void update() override;

    void createBall();
    void throwBall();
    [[nodiscard]] Vec2 GetForceFrom(Vec3 from, Vec3 to) const {
        return Vec2(to.x - from.x, to.y - from.y) * power;
    }
    void setTrajectoryPoints(Vec3 start, Vec3 velocity);
};

} // namespace pf
