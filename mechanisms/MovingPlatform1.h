#pragma once
#include <string>

#include "engine/Behaviour.h"

namespace pf {

/// A ping-pong between two markers: every `resetTime` seconds the target flips between them, and every
/// frame the object eases towards it by `smooth` × frame time of the remaining way.
class MovingPlatform1 : public Behaviour {
public:
    static constexpr const char* kToPosition1 = "Moving to Position 1";
    static constexpr const char* kToPosition2 = "Moving to Position 2";

    /// Whose position starts each frame's step (normally the object itself).
    Ref<GameObject> movingPlatforms;
    Ref<GameObject> position1;
    Ref<GameObject> position2;
    Vec2 newPosition{};
    std::string currentState;
    float smooth = 0;
    float resetTime = 0;

    void start() override;
    void update() override;
    void ChangeTarget();
};

} // namespace pf
