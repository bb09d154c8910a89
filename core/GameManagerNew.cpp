#include "core/GameManagerNew.h"

#include <cmath>

#include "core/Pins.h"
#include "core/Vocabulary.h"
#include "engine/Game.h"
#include "engine/physics/Rigidbody2D.h"
#include "flow/ButtonCanvas.h"

namespace pf {

namespace {
// Below these a pin counts as at rest (world units per second, degrees per second).
constexpr float kRestSpeed = 0.1f;
constexpr float kRestSpin = 10.0f;
} // namespace

void GameManagerNew::start() {
    if (!mainMenu) buttonCanvas = game().findComponentWithTag<ButtonCanvas>(vocab::kButtonCanvas);
}

void GameManagerNew::update() {
    if (!stop) {
        timer += game().deltaTime();
        // The first second is a grace period; after it the check runs every frame.
        if (timer >= 1.0f) CheckingPins();
    }
    if (noOfPins == 0 && noOfBalls > 0 && !mainMenu) {
        // Level cleared: the waiting ball can no longer be grabbed.
        if (GameObject* ball = game().findWithTag(vocab::kPlayer)) ball->setLayer(kIgnorePointerLayer);
    }
}

void GameManagerNew::CheckingPins() {
    if (noOfPins <= 0) {
        stop = true;
        game().settings().setInt(vocab::kStars, noOfBalls);
        game().log().write("Stars- " + std::to_string(noOfBalls));
    }
    CheckStatus();
}

void GameManagerNew::CheckStatus() {
    // Once the win panel is up, a bomb or a late count changes nothing.
    if (won) return;
    bool outOfBalls = noOfBalls <= 0 && noOfPins > 0;
    if (outOfBalls || gameOver) {
        if (!gameOver && !lost && pinsStillMoving()) return;
        lost = true;
        OnLose();
    } else if (noOfPins <= 0 && noOfBalls >= 0) {
        OnWin();
    }
}

bool GameManagerNew::pinsStillMoving() {
    double now = game().time().time;
    if (outOfBallsSince_ < 0) outOfBallsSince_ = now;
    if (now - outOfBallsSince_ >= settleTime) return false;
    for (Pins* pin : game().findObjectsOfType<Pins>()) {
        if (!pin->checkGm || pin->gameObject().pendingDestroy()) continue;
        auto* rb = pin->gameObject().getComponent<Rigidbody2D>();
        if (!rb || rb->bodyType() != BodyType::Dynamic || !rb->simulated() || !rb->isAwake()) continue;
        if (rb->velocity().magnitude() > kRestSpeed || std::abs(rb->angularVelocity()) > kRestSpin) return true;
    }
    return false;
}

Routine GameManagerNew::OnLose() {
    co_await wait(popupDelay);
    if (ButtonCanvas* hud = buttonCanvas.get()) hud->Fail();
    game().log().write("GameOver");
}

Routine GameManagerNew::OnWin() {
    co_await wait(popupDelay);
    // A loss decided meanwhile stands: no confetti over the lose panel.
    if (mainMenu || gameOver || lost || won) co_return;
    won = true;
    if (ButtonCanvas* hud = buttonCanvas.get()) hud->Win();
    if (confetti) game().instantiate(confetti);
    game().log().write("YouWin!");
}

} // namespace pf
