/*
 * Keeps one pin in the level's count from start until it is knocked, leaves play or is destroyed.
 * A hit only changes the tint; update sees the red and does the rest, taking the pin off the
 * count, marking it dead and starting the fade. The separate checkGm flag makes sure the several
 * ways out of the count subtract only once.
 */
#include "core/Pins.h"

#include "core/GameManagerNew.h"
#include "core/Vocabulary.h"
#include "engine/Game.h"
#include "engine/anim/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Collision2D.h"
#include "engine/physics/FixedJoint2D.h"
#include "engine/physics/HingeJoint2D.h"
#include "engine/render/SpriteRenderer.h"
#include "mechanisms/CircularMotion.h"

namespace pf {

void Pins::start() {
    GameObject& me = gameObject();
    sr = me.getComponent<SpriteRenderer>();
    hingeJointHolder = me.getComponent<HingeJoint2D>();
    gm = game().findComponentWithTag<GameManagerNew>(vocab::kGameManager);
    gm->AddPins();
    if (teleport) {
        teleportA = me.localPosition();
        teleportPos = 0;
        // The first jump comes after one full interval: with 2 seconds, to teleportB at 2 and back
        // to teleportA at 4. countDown cancels it by the same string.
        invokeRepeating("Teleport", teleportInterval, teleportInterval);
    }
    aS = me.getComponent<AudioSource>();
}

void Pins::update() {
    // Compares with plain red, not with hitColor: a pin given another hit colour would neither
    // leave the count nor fade.
    if (sr->color == Color::red() && checkGm) countDown();
    if (sr->color == Color::red()) {
        dead = true;
        FadeAway();
    }
}

// Each call makes a single fade step after the wait. update starts one call per frame while the
// pin is red, so the calls queued up during fadeAfter follow one another and carry the fade on
// after the tint has left red.
Routine Pins::FadeAway() {
    co_await wait(fadeAfter);
    sr->color = lerp(sr->color, Color::clear(), fadeSpeed * game().deltaTime());
    if (sr->color == Color::clear()) game().destroy(gameObject());
}

void Pins::onCollisionEnter(const Collision2D& c) {
    // The ball knocks at any speed, anything else only hard enough; one hit effect per contact.
    bool byBall = c.collider && c.collider->gameObject().compareTag(vocab::kPlayer);
    if ((byBall || c.relativeVelocity.magnitude() >= minForce) && !dead) {
        knock();
        hitEffect(c);
    }
}

void Pins::onTriggerEnter(Collider2D& other) {
    if (other.gameObject().name() == vocab::kDown && !dead) ColorChange();
}

void Pins::onTriggerExit(Collider2D& other) {
    // Out of the play area: the pin can no longer be knocked, so it no longer stands in the way.
    if (other.gameObject().compareTag(vocab::kOutside) && other.isActiveAndEnabled() && !gameObject().pendingDestroy())
        if (auto* own = gameObject().getComponent<Collider2D>(); own && own->isActiveAndEnabled()) countDown();
}

void Pins::onDestroy() {
    // A pin destroyed before its start never ran AddPins, so it must not subtract.
    if (checkGm && started()) countDown();
}

void Pins::countDown() {
    if (!checkGm) return;
    // Cleared before anything else, so a later call from update, the boundary exit or onDestroy
    // returns at once.
    checkGm = false;
    teleport = false;
    cancelInvoke("Teleport");
    if (GameManagerNew* level = gm.get()) level->MinusPins();
}

void Pins::hitEffect(const Collision2D& c) {
    if (particles && !c.contacts.empty()) game().instantiate(particles, Vec3(c.contacts.front(), 0), Vec3{});
    if (AudioSource* s = aS.get()) s->play();
}

void Pins::knock() {
    // A hinge already due for removal means the holder was dealt with by an earlier hit; the pin
    // then takes one of the simpler branches.
    if (hinged && hingeJointHolder && !hingeJointHolder->pendingRemoval()) {
        ColorChangeHingedParent();
    } else if (chained) {
        ColorChange();
        if (auto* h = gameObject().getComponent<HingeJoint2D>()) game().destroy(*h);
    } else {
        ColorChange();
        if (movingPlatform) gameObject().setParent(nullptr, true);
    }
}

void Pins::ColorChange() { sr->color = hitColor; }

void Pins::ColorChangeHingedParent() {
    sr->color = hitColor;
    if (GameObject* parent = gameObject().parent()) {
        // Relies on child order: the pin is child 0 and the part that goes with it child 1.
        if (parent->childCount() > 1) game().destroy(*parent->child(1));
        if (auto* fixed = parent->getComponent<FixedJoint2D>()) game().destroy(*fixed);
    }
    // Searches upward from the pin, so it must run before the pin is unparented.
    ParentMoving();
    gameObject().setParent(nullptr, true);
    if (auto* h = gameObject().getComponent<HingeJoint2D>()) game().destroy(*h);
}

void Pins::ParentMoving() {
    if (auto* a = gameObject().getComponentInParent<Animator>()) game().destroy(*a);
    else if (auto* m = gameObject().getComponentInParent<CircularMotion>()) game().destroy(*m);
}

void Pins::Teleport() {
    if (!teleport) return;
    game().instantiate(teleportParticles, teleportA, Vec3{});
    game().instantiate(teleportParticles, teleportB, Vec3{});
    game().log().write("Teleporting");
    if (teleportPos == 0) {
        gameObject().setLocalPosition(teleportB);
        teleportPos = 1;
    } else {
        gameObject().setLocalPosition(teleportA);
        teleportPos = 0;
    }
}

} // namespace pf
