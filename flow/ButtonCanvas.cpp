/*
 * Runs the level HUD from start to result. On start it resets the game speed, looks up the
 * GameManagerNew whose counts update() copies into the labels each frame, and picks the win and
 * lose slogans ahead of time. Win and Fail check which panel is already showing, so the panels
 * themselves hold the result. The buttons then change scene and keep their counters in the
 * settings.
 */
#include "flow/ButtonCanvas.h"

#include "ads/AdService.h"
#include "ads/Rewards.h"
#include "core/GameManagerNew.h"
#include "core/Vocabulary.h"
#include "engine/Game.h"
#include "engine/anim/Animator.h"
#include "engine/ui/UIImage.h"
#include "engine/ui/UIText.h"

namespace pf {

namespace {
const std::string& pick(Game& g, const std::vector<std::string>& list) {
    // An empty list has no valid index, so at() throws; both slogan lists need at least one entry.
    return list.at(static_cast<size_t>(g.random().range(0, static_cast<int>(list.size()))));
}
} // namespace

// A level started on its own, without the scenes that hold the ad service, simply shows no ads.
void ButtonCanvas::showInterstitial() {
    if (AdService* ads = game().instance<AdService>()) ads->ShowInterstitial();
}

void ButtonCanvas::start() {
    showInterstitial();
    if (AdService* ads = game().instance<AdService>()) ads->showBanner();
    game().setTimeScale(1);
    gm = game().findComponentWithTag<GameManagerNew>(vocab::kGameManager);
    infoPanel->setTrigger("Down");
    loseText->text = pick(game(), loseSlogans);
    winText->text = pick(game(), winSlogans);
    levelNumber->text = "Level " + game().activeSceneName();
}

void ButtonCanvas::update() {
    if (game().input().keyPressed(Key::Escape)) LevelSelection();
    // The trigger is sent only from the fully lowered state, so presses while the panel is sliding
    // don't queue another one.
    if (infoPanel->currentStateName() == "UIInfoPanelDown" && game().input().pointerPressedThisFrame())
        infoPanel->setTrigger("Up");
    ballsText->text = "X   " + std::to_string(gm->noOfBalls);
    pinsText->text = "X   " + std::to_string(gm->noOfPins);
}

void ButtonCanvas::ShowPlayerInfo() {
    if (infoPanel->currentStateName() == "UIInfoPanelUp") infoPanel->setTrigger("Down");
}

Routine ButtonCanvas::ShowFreeBall() {
    freeball->setActive(true);
    co_await wait(1.1f);
    freeball->setActive(false);
}

void ButtonCanvas::Win() {
    showInterstitial();
    // A level already lost can't become a win, so neither stars nor the passed mark are written
    // for it.
    if (losePanel->activeSelf()) return;
    winPanel->setActive(true);
    // A level with four balls cleared with all four left earns the full three stars, not none.
    const int lit = vocab::starsLit(game().settings().getInt(vocab::kStars));
    for (int i = 0; i < lit; ++i) stars.at(static_cast<size_t>(i))->setEnabled(true);
    // The scene's name is itself the key; a value of 1 marks the level as passed.
    game().settings().setInt(game().activeSceneName(), 1);
}

void ButtonCanvas::Fail() {
    showInterstitial();
    // The first result stands: a loss after a win, or a second loss, changes nothing on screen.
    if (winPanel->activeSelf() || losePanel->activeSelf()) return;
    losePanel->setActive(true);
    // A bomb loss replaces the random slogan chosen in start(). Each element is optional, and one
    // that is unset is skipped.
    if (GameManagerNew* level = gm.get(); level && level->gameOver) {
        if (UIText* title = loseTitle.get()) title->text = bombTitle;
        if (UIText* line = loseText.get()) line->text = bombSlogan;
        if (UIImage* icon = loseIcon.get(); icon && bombPicture) icon->picture = bombPicture;
    }
}

void ButtonCanvas::Restart() {
    game().loadScene(game().activeSceneIndex());
    // The counter runs 0, 1, 2, so every third restart asks for an ad and sets it back to 0, even
    // when no Rewards object is found.
    int n = game().settings().getInt(vocab::kAdOnFail);
    if (n == 2) {
        if (Rewards* r = game().findObjectOfType<Rewards>()) r->ShowAd("");
        game().settings().setInt(vocab::kAdOnFail, 0);
    } else {
        game().settings().setInt(vocab::kAdOnFail, n + 1);
    }
}

void ButtonCanvas::Next() {
    game().loadScene(game().activeSceneIndex() + 1);
    int n = game().settings().getInt(vocab::kAdOnNext);
    game().settings().setInt(vocab::kAdOnNext, n == 2 ? 0 : n + 1);
}

void ButtonCanvas::LevelSelection() {
    // The level selection reads this number to scroll to the level's row, then clears it.
    game().settings().setInt(vocab::kLevelNumber, vocab::levelNumberFromBuildIndex(game().activeSceneIndex()));
    game().loadScene(vocab::kLevelSelectionScene);
}

void ButtonCanvas::Forward() { game().loadScene(game().activeSceneIndex() + 1); }
void ButtonCanvas::Backward() { game().loadScene(game().activeSceneIndex() - 1); }

} // namespace pf
