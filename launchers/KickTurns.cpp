#include "launchers/KickTurns.h"

#include <cmath>

#include "core/GameManagerNew.h"
#include "core/Vocabulary.h"
#include "engine/Camera.h"
#include "engine/Game.h"
#include "engine/physics/Rigidbody2D.h"
#include "launchers/PlayerController2.h"

namespace pf {

void KickTurns::start() {
    gm = game().findComponentWithTag<GameManagerNew>(vocab::kGameManager);
    pc = ball->getComponent<PlayerController2>();
    rb = ball->getComponent<Rigidbody2D>();
    spot = ball->position().xy();
}

bool KickTurns::offScreen(Vec2 p) {
    const Camera* cam = game().mainCamera();
    if (!cam) return false;
    Vec2 c = cam->gameObject().position().xy();
    return std::abs(p.y - c.y) > cam->orthographicSize + margin ||
           std::abs(p.x - c.x) > cam->halfWidth() + margin;
}

void KickTurns::lateUpdate() {
    if (gm->noOfPins <= 0) return;
    // The kick of a stroke is made between the frame's updates and this moment. A tap (no heading)
    // only stops the push: it is no kick.
    if (pc->kicked && pc->direction != Vec2{}) {
        if (rolling) gm->noOfBalls -= 1;
        rolling = true;
        slowFor = 0;
        return;
    }
    if (!rolling) return;
    slowFor = rb->velocity().magnitude() < restSpeed ? slowFor + game().deltaTime() : 0;
    if (slowFor >= restTime || offScreen(rb->position())) endKick();
}

void KickTurns::endKick() {
    rolling = false;
    gm->noOfBalls -= 1;
    if (gm->noOfPins <= 0 || gm->noOfBalls <= 0) return;
    pc->direction = {};
    // Sways still waiting find no offsets and stop.
    pc->curveOffsets.clear();
    rb->setVelocity({});
    rb->setAngularVelocity(0);
    rb->setPosition(spot);
    rb->setRotation(0);
    // Also drops the push this frame's heading already gave for the next step.
    rb->sleep();
}

} // namespace pf
