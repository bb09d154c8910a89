#pragma once
#include <optional>
#include <vector>

#include "engine/Assets.h"
#include "engine/Behaviour.h"

namespace pf {

class PlayerController1New;

/// The preview dots along the path a launch would take, and the launch itself: opposite to the pull,
/// `power` per unit of pull, the pull capped at `maxStretch`.
class TrajectoryNew2 : public Behaviour {
public:
    float maxStretch = 3;
    TemplateRef TrajectoryPointTemplate;
    bool isPressed = false;
    bool isBallThrown = false;
    float power = 15;
    int numOfTrajectoryPoints = 10;
    /// The dots' look along the path: the last dot is drawn at this share of the template's opacity
    /// and size, the ones between in proportion (1 and 1: all alike).
    float endAlpha = 1;
    float endScale = 1;
    std::vector<Ref<GameObject>> trajectoryPoints;
    Vec2 desiredPos{};
    Ref<PlayerController1New> pc;
    Vec2 initialPos{};

    void start() override;
    void update() override;
    void onPointerDown() override;
    void onPointerUp() override;

    /// A fresh, hidden set of dots.
    void InstantiateTrajectoryPoints();
    [[nodiscard]] Vec2 GetForceFrom(Vec2 fromPos, Vec2 toPos) const { return (toPos - fromPos) * power; }
    void setTrajectoryPoints(Vec2 pStartPosition, Vec2 pVelocity);
    void throwBall();
    void deleteTrajectoryPoints();

private:
    /// What the dots now shown were placed from. While the pull and the ball's turn stay the same the
    /// dots' turns come out the same and are not worked out again; the ball standing still too, neither
    /// are their places.
    struct Placed {
        Vec2 start, v;
        Vec3 ballAt, ballScale;
        Quat ballTurn;
        float g = 0, g3 = 0;
    };
    std::optional<Placed> placed_;
};

} // namespace pf
