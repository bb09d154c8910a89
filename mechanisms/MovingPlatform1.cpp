#include "mechanisms/MovingPlatform1.h"

#include "engine/Game.h"

namespace pf {

void MovingPlatform1::start() {
    ChangeTarget();
}

void MovingPlatform1::ChangeTarget() {
    // The next call is booked first: a missing marker must not stop the ping-pong for good.
    invoke("ChangeTarget", resetTime);
    // Markers are read at each change, so moving markers are followed.
    if (currentState == kToPosition1 || currentState.empty()) {
        currentState = kToPosition2;
        newPosition = position2->position().xy();
    } else if (currentState == kToPosition2) {
        currentState = kToPosition1;
        newPosition = position1->position().xy();
    }
}

void MovingPlatform1::update() {
    Vec2 p = movingPlatforms->position().xy();
    gameObject().setPosition(Vec3(lerp(p, newPosition, smooth * game().deltaTime()), 0));
}

} // namespace pf
