/*
 * Runs the flip main menu. awake() picks a background, start() begins loading the level menu in
 * advance, and update() handles the play button, the plane and the hands each frame. Tapping this
 * object sets balltapped, which turns the hands' fade-in into a fade-out and makes their bodies
 * dynamic.
 */
#include "flip/MainMenuScript.h"

#include "core/Vocabulary.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/SpriteRenderer.h"
#include "flip/FlipSupport.h"

namespace pf {

namespace {
const std::string kPlayName = "btnPlay";
const std::string kPlaneName = "PowerPlane";
constexpr float kPlaneStep = 0.15f; // per frame
constexpr float kFadeIn = 0.05f;    // per frame
} // namespace

void MainMenuScript::awake() {
    if (BG.empty()) throw MissingReference("MainMenuScript.BG holds no picture");
    SpriteRenderer* sr = game().findComponentWithTag<SpriteRenderer>(vocab::kBG);
    if (!sr) throw MissingReference("no sprite tagged \"BG\"");
    sr->picture = BG[static_cast<size_t>(game().random().range(0, static_cast<int>(BG.size())))];
}

void MainMenuScript::start() {
    Masync = game().loadSceneAsync(vocab::kLevelMenuScene);
    // Held until MainMenuBall::LoadNextScene() sets it to true; otherwise the level menu could
    // open by itself.
    Masync->allowSceneActivation = false;
    flip::play(flip::audio(game()).AirStrikeShort);
}

void MainMenuScript::update() {
    Game& g = game();
    if (g.input().pointerPressedThisFrame()) {
        Collider2D* c = g.physics().overlapPoint(g.pointerWorld());
        if (c && c->gameObject().name() == kPlayName && g.timeScale() == 1)
            g.loadScene(vocab::kLevelMenuScene);
    }
    GameObject* plane = g.find(kPlaneName);
    if (!plane) throw MissingReference("no object named \"PowerPlane\"");
    plane->setPosition(flip::moveTowards(plane->position(), PlanePos, kPlaneStep));
    if (balltapped) {
        alpha = lerp(alpha, 0, 2 * g.deltaTime());
        for (auto& h : hand) {
            h->getComponent<SpriteRenderer>()->color = {1, 1, 1, alpha};
            h->getComponent<Rigidbody2D>()->setBodyType(BodyType::Dynamic);
        }
    } else {
        // Covers a twentieth of the remaining distance each frame: from 0, alpha goes to 0.05,
        // then 0.0975.
        alpha = lerp(alpha, 1, kFadeIn);
        for (auto& h : hand)
            h->getComponent<SpriteRenderer>()->color = {1, 1, 1, alpha};
    }
}

void MainMenuScript::onPointerDown() {
    // Ignores the tap unless time runs at normal speed, the same condition the play button has.
    if (game().timeScale() != 1) return;
    balltapped = true;
    AudioManager& a = flip::audio(game());
    flip::play(a.BallFall);
    flip::play(a.ButtonTap);
}

} // namespace pf
