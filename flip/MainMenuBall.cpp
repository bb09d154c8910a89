/*
 * Leads from the flip main menu to the level menu. Touching the goal plays sounds, creates an
 * effect in a random colour from myCol and starts the smoke. LoadNextScene() follows 0.6 s later
 * and releases the load held in MainMenuScript's Masync, so that script's start() must have run by
 * then.
 */
#include "flip/MainMenuBall.h"

#include "core/Vocabulary.h"
#include "engine/anim/Animator.h"
#include "engine/physics/Collider2D.h"
#include "engine/render/ParticleSystem.h"
#include "flip/FlipSupport.h"
#include "flip/MainMenuScript.h"

namespace pf {

namespace {
constexpr float kSmokeFor = 0.6f;
}

void MainMenuBall::start() {
    myAnim = &flip::smokeAnimator(game());
}

void MainMenuBall::onTriggerEnter(Collider2D& other) {
    if (!other.gameObject().compareTag(vocab::kGoal)) return;
    AudioManager& a = flip::audio(game());
    flip::play(a.CompSound1);
    flip::play(a.Spring);
    if (myCol.empty()) throw MissingReference("MainMenuBall.myCol holds no colour");
    const Color& colour =
        myCol[static_cast<size_t>(game().random().range(0, static_cast<int>(myCol.size())))];
    GameObject* effect = game().instantiate(Effects, gameObject().position(), Vec3{});
    // Only the first child is coloured; without it or its particle system, the effect stays as
    // authored.
    if (GameObject* first = effect->child(0))
        if (auto* ps = first->getComponent<ParticleSystem>()) ps->startColor = colour;
    myAnim->setTrigger("SmokeIn");
    invoke("LoadNextScene", kSmokeFor);
}

void MainMenuBall::LoadNextScene() {
    myAnim->setTrigger("SmokeOut");
    MainMenuScript& menu = flip::firstLive<MainMenuScript>(game(), "MainMenuScript");
    if (!menu.Masync) throw MissingReference("the menu holds no level menu load");
    menu.Masync->allowSceneActivation = true;
}

} // namespace pf
