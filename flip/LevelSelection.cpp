/*
 * Handles a level ball of the flip menu, from the opening pan to the level load. update() first
 * lets travel() move the camera until `moving` clears; after a tap it also fades the ball, hands
 * and label. The tap starts the scene load with activation held back, then Anim() and LoadScene()
 * follow by invoke(), so the smoke starts before the level may appear.
 */
#include "flip/LevelSelection.h"

#include <array>

#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/TextMesh.h"
#include "flip/FlipSupport.h"

namespace pf {

namespace {
const std::string kFirstLevel = "Level 1";
constexpr float kTravelStep = 0.02f; // per frame, for each ball still travelling
constexpr float kSmokeAfter = 1;
constexpr float kLoadAfter = 0.7f;
const Vec3 kCameraBack{0, 0, -10};

// `opener` is the settings key that must read 1 for the group to count as open; `name` is the
// scene object the camera travels to.
struct Group {
    const char* opener;
    const char* name;
};
// Highest first: the camera goes to the last group whose first level is open.
constexpr std::array<Group, 6> kGroups{{{"Level 51", "51-60"},
                                        {"Level 41", "41-50"},
                                        {"Level 31", "31-40"},
                                        {"Level 21", "21-30"},
                                        {"Level 11", "11-20"},
                                        {"Level 1", "1-10"}}};
} // namespace

void LevelSelection::awake() {
    // Keeps the last row of kGroups open, so travel() finds a group even before any level is
    // passed.
    game().settings().setInt(kFirstLevel, 1);
}

void LevelSelection::start() {
    GameObject* holder = gameObject().parent();
    if (!holder) throw MissingReference("the level ball has no parent holding its hands");
    // The hands are taken by position, so reordering the parent's children in the scene breaks
    // this.
    hand = {holder->child(1), holder->child(2)};
    moving = true;
    myAnim = &flip::smokeAnimator(game());
}

void LevelSelection::update() {
    travel();
    if (!balltapped) return;
    // Removes a share of what is left each frame: at a frame time of 0.02 s, alpha goes from 1 to
    // 0.96, then 0.9216.
    alpha = lerp(alpha, 0, 2 * game().deltaTime());
    Color c{1, 1, 1, alpha};
    for (auto& h : hand) {
        h->getComponent<SpriteRenderer>()->color = c;
        h->getComponent<Rigidbody2D>()->setBodyType(BodyType::Dynamic);
    }
    gameObject().getComponent<SpriteRenderer>()->color = c;
    GameObject* label = gameObject().child(0);
    if (!label || !label->getComponent<TextMesh>()) throw MissingReference("the level ball has no label");
    label->getComponent<TextMesh>()->color = c;
}

void LevelSelection::travel() {
    if (!moving) return;
    SettingsStore& s = game().settings();
    const Group* chosen = nullptr;
    for (const Group& grp : kGroups)
        if (s.getInt(grp.opener) == 1) {
            chosen = &grp;
            break;
        }
    if (!chosen) return;
    GameObject* group = game().find(chosen->name);
    if (!group) throw MissingReference(std::string("no level group \"") + chosen->name + "\"");
    GameObject& cam = flip::mainCameraObject(game());
    Vec3 target = group->position() + kCameraBack;
    cam.setPosition(flip::moveTowards(cam.position(), target, kTravelStep));
    if (cam.position() == target) moving = false;
}

void LevelSelection::onPointerDown() {
    AudioManager& a = flip::audio(game());
    flip::play(a.CompSound1);
    flip::play(a.ButtonTap);
    balltapped = true;
    invoke("Anim", kSmokeAfter);
    if (auto* c = gameObject().getComponent<CircleCollider2D>()) c->setEnabled(false);
    async = game().loadSceneAsync("Level " + gameObject().parent()->name());
    // Must be held here, or the level could replace the menu before LoadScene() runs, 1.7 s after
    // the tap.
    async->allowSceneActivation = false;
}

void LevelSelection::Anim() {
    myAnim->setTrigger("SmokeIn");
    invoke("LoadScene", kLoadAfter);
}

void LevelSelection::LoadScene() {
    myAnim->setTrigger("SmokeOut");
    if (!async) throw MissingReference("no level load to let through");
    async->allowSceneActivation = true;
}

} // namespace pf
