/*
 * Shows the ball and pin counts in a strip while the info panel's animator is in its up or
 * moving-up state. lateUpdate() polls that state by name, and copies the slingshot ball's picture
 * to both icons even while the strip is hidden.
 */
#include "flow/CounterStrip.h"

#include "core/GameManagerNew.h"
#include "core/Vocabulary.h"
#include "engine/Game.h"
#include "engine/anim/Animator.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/UIImage.h"
#include "engine/ui/UIText.h"
#include "flow/StoredShot.h"

namespace pf {

void CounterStrip::start() {
    gm_ = game().findComponentWithTag<GameManagerNew>(vocab::kGameManager);
    strip->setActive(false);
}

void CounterStrip::lateUpdate() {
    // With no ball on the slingshot the icons keep their last picture.
    if (GameObject* ball = slingshotBall(game()))
        if (auto* sr = ball->getComponentInChildren<SpriteRenderer>()) {
            stripBallIcon->picture = sr->picture;
            panelBallIcon->picture = sr->picture;
        }
    const std::string state = infoPanel->currentStateName();
    const bool away = state == "UIInfoPanelUp" || state == "UIInfoPanelMovingUp";
    // Not before the panel first came down: the level has just started.
    strip->setActive(away && game().sceneTime() > 1.0);
    if (!away || !gm_) return;
    balls->text = std::to_string(gm_->noOfBalls);
    pins->text = std::to_string(gm_->noOfPins);
}

} // namespace pf
