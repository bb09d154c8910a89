/*
 * Drives an already loaded game in fixed steps of 1/60 s, feeding input before each frame. Results
 * are read back from the log, the saved settings and the scene clock, among others. Both functions
 * advance the caller's game, which keeps the resulting state.
 */
#include "app/LevelPlay.h"

#include "core/GameManagerNew.h"
#include "core/Vocabulary.h"
#include "engine/Game.h"
#include "engine/ui/RectTransform.h"
#include "flip/PlayerScript.h"

namespace pf {

namespace {
// As the HUD template names it.
const char* const kRestartButton = "Restart Button";
} // namespace

LevelOutcome playLevel(Game& game, const InputScript& script, double maxSeconds) {
    InputScriptPlayer player(script);
    const double dt = 1.0 / 60.0;
    LevelOutcome out;
    // A flip level has no win line: it is won when it records itself as passed under its scene name.
    const std::string scene = game.activeSceneName();
    // A flip level already saved as passed (1) is excluded, since the check in the loop would then
    // report a win after the first frame.
    const bool flip = game.findObjectOfType<PlayerScript>() && game.settings().getInt(scene) == 0;
    // Rounds to the nearest frame: 0.99 s gives 59.4 + 0.5, cut to 59.
    long frames = static_cast<long>(maxSeconds * 60.0 + 0.5);
    for (long i = 0; i < frames; ++i) {
        player.apply(game, static_cast<double>(i) * dt);
        game.frame(static_cast<float>(dt));
        out.seconds = static_cast<double>(i + 1) * dt;
        out.won = game.log().contains("YouWin!") || (flip && game.settings().getInt(scene) == 1);
        out.lost = game.log().contains("GameOver");
        if (out.won || out.lost) break;
    }
    // Without this manager in the scene both counts stay 0.
    if (auto* gm = game.findComponentWithTag<GameManagerNew>(vocab::kGameManager)) {
        out.pinsLeft = gm->noOfPins;
        out.ballsLeft = gm->noOfBalls;
    }
    return out;
}

bool restartFromHud(Game& game) {
    const float dt = 1.0f / 60.0f;
    Input& input = game.input();
    if (input.pointerHeld()) {
        input.beginFrame();
        input.pointerUp(input.pointerScreen());
        game.frame(dt);
    }
    GameObject* button = game.find(kRestartButton);
    auto* rect = button ? button->getComponent<RectTransform>() : nullptr;
    if (!rect || !button->activeInHierarchy()) return false;
    const Vec2 at = rect->screenRect().center();
    input.beginFrame();
    input.pointerDown(at);
    game.frame(dt);
    input.beginFrame();
    input.pointerUp(at);
    game.frame(dt);
    // A level that has just loaded has not run a frame yet, so its clock reads exactly zero.
    return game.sceneTime() == 0.0;
}

} // namespace pf
