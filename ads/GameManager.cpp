/*
 * Runs the offer pop-up and asks for confirmation when Delete is pressed. Declining closes the
 * pop-up and sets the time scale to 1, whatever it was.
 */
#include "ads/GameManager.h"

#include "ads/Rewards.h"
#include "core/Vocabulary.h"
#include "engine/Game.h"
#include "flow/ConfirmDialog.h"

namespace pf {

void GameManager::update() {
    // One key press must not lose everything: the erase asks first.
    if (game().input().keyPressed(Key::Delete)) askToEraseEverything(game());
}

void GameManager::offerCanvasDisplay() { OfferCanvas->setActive(true); }

void GameManager::btnOfferCanvasNo() {
    game().setTimeScale(1);
    OfferCanvas->setActive(false);
}

void GameManager::WatchVideoReward() {
    // Written before the lookup, so the setting stays at 1 even if the throw below happens.
    game().settings().setInt(vocab::kRewardTime, 1);
    if (Rewards* r = game().findObjectOfType<Rewards>()) r->ShowAd("");
    else throw MissingReference("no live Rewards to show the video through");
}

} // namespace pf
