/*
 * Runs the buttons of the flip mode. btnRight() and btnLeft() only store a target and clear its
 * reached flag; update() then slides the camera there frame by frame and sets the flag on arrival.
 * A new page turn is refused until both flags are set and LevelSelection has stopped moving the
 * camera, so the two do not pull it at once. btnPower() spends one stored power-up and then stays
 * shut until start() runs again.
 */
#include "flip/ButtonManager.h"

#include "core/Vocabulary.h"
#include "engine/ui/UIText.h"
#include "flip/FlipSupport.h"
#include "flip/LevelSelection.h"
#include "flip/PlayerScript.h"

namespace pf {

namespace {
constexpr float kPageStep = 0.5f; // per frame, not scaled by frame time
constexpr float kPageWidth = 5.625f;
// From x = 0, four page steps reach 22.5, which still allows a fifth to 28.125; there btnRight()
// stops.
constexpr float kLastPageFrom = 22.6f;
const Vec3 kPlaneStart{-8.5f, 2, -0.01f};
const Vec3 kPlaneTurn{0, 0, 8};
} // namespace

void ButtonManager::start() {
    Power = true;
    if (UIText* t = levelNumber.get()) t->text = "Level " + game().activeSceneName();
}

void ButtonManager::update() {
    if (!reachedR) {
        GameObject& cam = flip::mainCameraObject(game());
        cam.setPosition(flip::moveTowards(cam.position(), rightPos, kPageStep));
        // Exact comparison works because moveTowards() returns the target itself once it is within
        // one step.
        if (cam.position() == rightPos) reachedR = true;
    }
    if (!reachedL) {
        GameObject& cam = flip::mainCameraObject(game());
        cam.setPosition(flip::moveTowards(cam.position(), leftPos, kPageStep));
        if (cam.position() == leftPos) reachedL = true;
    }
    if (game().input().keyPressed(Key::Escape)) {
        game().settings().setInt(vocab::kLevelNumber,
                                 vocab::levelNumberFromBuildIndex(game().activeSceneIndex()));
        game().loadScene(vocab::kLevelSelectionScene);
    }
}

bool ButtonManager::pagesIdle() {
    return reachedR && reachedL && !flip::firstLive<LevelSelection>(game(), "LevelSelection").moving;
}

void ButtonManager::btnRight() {
    GameObject& cam = flip::mainCameraObject(game());
    if (!(cam.position().x < kLastPageFrom) || !pagesIdle()) return;
    flip::play(flip::audio(game()).Swipe);
    rightPos = cam.position() + Vec3{kPageWidth, 0, 0};
    reachedR = false;
}

void ButtonManager::btnLeft() {
    GameObject& cam = flip::mainCameraObject(game());
    if (!(cam.position().x > 0) || !pagesIdle()) return;
    flip::play(flip::audio(game()).Swipe);
    leftPos = cam.position() - Vec3{kPageWidth, 0, 0};
    reachedL = false;
}

void ButtonManager::btnPower() {
    SettingsStore& s = game().settings();
    int left = s.getInt(vocab::kPowerUps);
    if (left <= 0 || !Power) return;
    s.setInt(vocab::kPowerUps, left - 1);
    flip::play(flip::audio(game()).PowerUp);
    game().instantiate(PowerPlane, kPlaneStart, kPlaneTurn);
    Power = false;
    flip::firstLive<PlayerScript>(game(), "PlayerScript").PowerUp();
}

void ButtonManager::Restart() {
    game().loadScene(game().activeSceneIndex());
}

} // namespace pf
