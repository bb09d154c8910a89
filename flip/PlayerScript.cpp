/*
 * Runs a flip level from the first tap to the next scene. The tap frees the hands, physics
 * callbacks handle gravity zones, hats and bounces, and the first goal hit starts the ending
 * through Levelpaar. That sets comp, which makes update darken the background, and starts the
 * particles and the delayed scene change. The power-up count lives in the settings, and PowerUp
 * copies it to the screen.
 */
#include "flip/PlayerScript.h"

#include "ads/Rewards.h"
#include "core/Vocabulary.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Collision2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/UIButton.h"
#include "engine/ui/UIText.h"
#include "flip/FlipProgress.h"
#include "flip/FlipSupport.h"
#include "mechanisms/TrignometricScale.h"

namespace pf {

namespace {
const std::string kFirstPowerScene = "256";
const std::string kLastScene = "306";
const std::string kGameManagerName = "GameManager";
const std::string kPowerButtonName = "btnPower";
const std::string kPowerTextName = "PowerUpsText";
const std::string kRedHat = "Red hat";
// A hat's parent is named with nine characters and then the suffix of its exit ("Hat Group A" goes
// with "Red hat A").
constexpr size_t kHatPrefix = 9;
constexpr float kHandsGoneAlpha = 0.1f;
constexpr float kPassedShade = 0.4f;
constexpr float kEndDelay = 3;
constexpr float kParticleEvery = 0.1f;
constexpr int kEveryThirdPass = 2;
} // namespace

void PlayerScript::start() {
    if (!game().find(kGameManagerName)) game().instantiate(GameManager, Vec3{}, Vec3{});
    myRig = gameObject().getComponent<Rigidbody2D>();
    comp = false;
    PowerComp = false;
    EffectPos = game().findWithTag(vocab::kGoal);
    PowerUpButton = game().find(kPowerButtonName);
    GameObject* text = game().find(kPowerTextName);
    PowerUpText = text ? text->getComponent<UIText>() : nullptr;
    // The button and text must be looked up before this call, because PowerUp uses both.
    PowerUp();
    SettingsStore& s = game().settings();
    // The stored flag makes this a one-time gift: the first visit to the scene adds one power-up,
    // and later visits find the flag at 1.
    if (game().activeSceneName() == kFirstPowerScene && s.getInt(vocab::kFirstPower) == 0) {
        s.setInt(vocab::kFirstPower, 1);
        s.setInt(vocab::kPowerUps, s.getInt(vocab::kPowerUps) + 1);
        flip::firstLive<PlayerScript>(game(), "PlayerScript").PowerUp();
    }
    if (game().activeSceneName() == kLastScene) lastLevel = true;
}

void PlayerScript::PowerUp() {
    int count = game().settings().getInt(vocab::kPowerUps);
    PowerUpText->text = std::to_string(count);
    bool left = count != 0;
    auto* button = PowerUpButton->getComponent<UIButton>();
    if (!button) throw MissingReference("\"btnPower\" has no UIButton");
    button->interactable = left;
    auto* pulse = PowerUpButton->getComponent<TrignometricScale>();
    if (!pulse) throw MissingReference("\"btnPower\" has no TrignometricScale");
    pulse->setEnabled(left);
    auto* label = PowerUpButton->getComponentInChildren<UIText>(true);
    if (!label) throw MissingReference("\"btnPower\" has no UIText");
    label->color = left ? Color{1, 1, 0, 1} : Color{1, 1, 0, 0.5f};
}

void PlayerScript::update() {
    // Reading the count every frame lets a change made elsewhere in the settings show without a
    // notification.
    PowerUp();
    float dt = game().deltaTime();
    if (balltapped) {
        // The fade slows as it nears zero; from 1 it takes roughly 1.15 s to reach the 0.1 at
        // which the hands are switched off.
        alpha = lerp(alpha, 0, 2 * dt);
        for (auto& h : hand) {
            h->getComponent<SpriteRenderer>()->color = {1, 1, 1, alpha};
            // A dynamic body lets physics move the hands while they fade.
            h->getComponent<Rigidbody2D>()->setBodyType(BodyType::Dynamic);
        }
    }
    if (alpha <= kHandsGoneAlpha)
        for (auto& h : hand)
            h->setActive(false);
    if (comp) {
        BGcolor = lerp(BGcolor, kPassedShade, 3 * dt);
        for (GameObject* bg : game().findAllWithTag(vocab::kBG))
            if (auto* sr = bg->getComponent<SpriteRenderer>()) sr->color = {BGcolor, BGcolor, BGcolor, 1};
    }
}

void PlayerScript::onPointerDown() {
    balltapped = true;
    comp = false;
    flip::play(flip::audio(game()).BallFall);
}

void PlayerScript::onTriggerEnter(Collider2D& other) {
    GameObject& zone = other.gameObject();
    // Negating the current scale makes a second zone undo the first: 1 becomes -1, then 1 again.
    if (zone.compareTag(vocab::kGravity)) myRig->setGravityScale(-myRig->gravityScale());
    if (zone.compareTag(vocab::kHat)) {
        GameObject* holder = zone.parent();
        // Past this check substr cannot throw. A name of exactly nine characters gives an empty
        // suffix, so the search is for "Red hat" alone.
        if (!holder || holder->name().size() < kHatPrefix) return;
        // The suffix keeps its leading space: "Hat Group A" gives " A", which completes "Red hat
        // A".
        red = holder->name().substr(kHatPrefix);
        RedHat = game().find(kRedHat + red);
        if (GameObject* exit = RedHat.get()) gameObject().setPosition(exit->position());
    }
}

void PlayerScript::onCollisionEnter(const Collision2D& c) {
    GameObject& other = *c.gameObject;
    // ObsTouched is shared with the spring branch below, so either sound silences both until
    // ObsTrue clears it, 0.3 s after a bounce or 1 s after a spring.
    if (other.compareTag(vocab::kUntagged) && !ObsTouched) {
        flip::playAny(game(), flip::audio(game()).ColSound);
        ObsTouched = true;
        invoke("ObsTrue", 0.3f);
    }
    if (other.compareTag(vocab::kGoalChild) && !ObsTouched) {
        flip::play(flip::audio(game()).Spring);
        ObsTouched = true;
        invoke("ObsTrue", 1.0f);
    }
    // The completed flag is never cleared here, so a ball that bounces on the goal cannot pass the
    // level twice.
    if (other.compareTag(vocab::kGoal) && !completed) {
        if (auto* sr = other.getComponent<SpriteRenderer>()) sr->color = Color::red();
        // The impact effect needs a contact point; without one the level still passes.
        if (!c.contacts.empty()) {
            GameObject* hit = game().instantiate(hitImpact, Vec3(c.contacts.front()), Vec3{});
            hit->setLocalScale({2, 2, 2});
        }
        completed = true;
        Levelpaar();
        AudioManager& a = flip::audio(game());
        flip::play(a.CompSound);
        flip::play(a.CompSound1);
        flip::play(a.Success);
    }
}

// Returns a reference into myCol, so it holds only while that list is left unchanged.
const Color& PlayerScript::anyColour() {
    if (myCol.empty()) throw MissingReference("PlayerScript.myCol holds no colour");
    return myCol[static_cast<size_t>(game().random().range(0, static_cast<int>(myCol.size())))];
}

void PlayerScript::Levelpaar() {
    const Color& colour = anyColour();
    GameObject* effect = game().instantiate(Effects, EffectPos->position(), Vec3{});
    if (GameObject* first = effect->child(0))
        if (auto* ps = first->getComponent<ParticleSystem>()) ps->startColor = colour;
    comp = true;
    LoadNextScene();
    // The first burst comes at once; the timer below adds another every 0.1 s until it ends.
    GenerateParticles();
    invokeRepeating("GenerateParticles", kParticleEvery, kParticleEvery);
}

void PlayerScript::ObsTrue() {
    ObsTouched = false;
}

void PlayerScript::GenerateParticles() {
    Vec3 cam = flip::mainCameraObject(game()).position();
    float x = game().random().range(-2.5f, 2.5f);
    // Places the burst 5 units below the camera's centre and up to 2.5 units to either side.
    GameObject* effect = game().instantiate(Effects, cam + Vec3{x, -5, 10}, Vec3{});
    int n = game().random().range(50, 90);
    // The random number from the 50 to 90 range stretches the effect in y; it is not a particle
    // count.
    effect->setLocalScale({10, static_cast<float>(n), 1});
    GameObject* first = effect->child(0);
    auto* ps = first ? first->getComponent<ParticleSystem>() : nullptr;
    if (!ps) throw MissingReference("the effect's first child has no ParticleSystem");
    ps->sortingOrder = -15;
    ps->startColor = anyColour();
}

Routine PlayerScript::LoadNextScene() {
    // The pass is recorded ahead of the wait, so leaving the level during those 3 seconds does not
    // lose it.
    recordFlipPass(game().settings(), game().activeSceneName());
    co_await wait(kEndDelay);
    SettingsStore& s = game().settings();
    // Read before loadScene, as both the stored level number and the next index depend on the
    // scene just passed.
    int here = game().activeSceneIndex();
    if (lastLevel) {
        s.setInt(vocab::kLevelNumber, vocab::levelNumberFromBuildIndex(here));
        game().loadScene(vocab::kLevelSelectionScene);
    } else {
        game().loadScene(here + 1);
    }
    int passes = s.getInt(vocab::kAdOnNext);
    // The counter runs 0, 1, 2: two passes only raise it, and the third shows the ad and sets it
    // back to 0.
    if (passes == kEveryThirdPass) {
        flip::firstLive<Rewards>(game(), "Rewards").ShowAd("");
        s.setInt(vocab::kAdOnNext, 0);
    } else {
        s.setInt(vocab::kAdOnNext, passes + 1);
    }
}

} // namespace pf
