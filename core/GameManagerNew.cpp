#include "core/GameManagerNew.h"

#include "core/Vocabulary.h"
#include "engine/Game.h"
#include "flow/ButtonCanvas.h"

namespace pf {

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
    if ((noOfBalls <= 0 && noOfPins > 0) || gameOver) OnLose();
    else if (noOfPins <= 0 && noOfBalls >= 0) OnWin();
}

Routine GameManagerNew::OnLose() {
    co_await wait(popupDelay);
    if (ButtonCanvas* hud = buttonCanvas.get()) hud->Fail();
    game().log().write("GameOver");
}

Routine GameManagerNew::OnWin() {
    co_await wait(popupDelay);
    if (mainMenu || gameOver) co_return;
    if (ButtonCanvas* hud = buttonCanvas.get()) hud->Win();
    if (confetti) game().instantiate(confetti);
    game().log().write("YouWin!");
}

} // namespace pf
