#include "ads/GameManager.h"

#include "ads/Rewards.h"
#include "core/Vocabulary.h"
#include "engine/Game.h"

namespace pf {

void GameManager::update() {
    if (game().input().keyPressed(Key::Delete)) game().settings().deleteAll();
}

void GameManager::offerCanvasDisplay() { OfferCanvas->setActive(true); }

void GameManager::btnOfferCanvasNo() {
    game().setTimeScale(1);
    OfferCanvas->setActive(false);
}

void GameManager::WatchVideoReward() {
    game().settings().setInt(vocab::kRewardTime, 1);
    if (Rewards* r = game().findObjectOfType<Rewards>()) r->ShowAd("");
    else throw MissingReference("no live Rewards to show the video through");
}

} // namespace pf
