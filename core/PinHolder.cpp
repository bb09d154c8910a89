/*
 * Reacts to collisions by dropping the holder's fixed joint, knocking the pin it carries and
 * stopping its own motion. The joint also serves as the marker for the effect and sound, so a
 * holder without one breaks loose silently.
 */
#include "core/PinHolder.h"

#include "core/Pins.h"
#include "core/Vocabulary.h"
#include "engine/Game.h"
#include "engine/anim/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Collision2D.h"
#include "engine/physics/FixedJoint2D.h"
#include "mechanisms/CircularMotion.h"

namespace pf {

void PinHolder::start() { aS = gameObject().getComponentInChildren<AudioSource>(); }

void PinHolder::onCollisionEnter(const Collision2D& c) {
    if (c.collider && c.collider->gameObject().compareTag(vocab::kPlayer)) breakLoose(c);
    if (c.relativeVelocity.magnitude() > minVelocity) breakLoose(c);
}

void PinHolder::breakLoose(const Collision2D& c) {
    // A joint asked to go this frame is already gone as far as a second hit is concerned.
    if (auto* fixed = gameObject().getComponent<FixedJoint2D>(); fixed && !fixed->pendingRemoval()) {
        game().destroy(*fixed);
        if (particles && !c.contacts.empty()) game().instantiate(particles, Vec3(c.contacts.front(), 0), Vec3{});
        if (AudioSource* s = aS.get()) s->play();
    }
    if (gameObject().childCount() > 1) {
        // Has to come before detachChildren: the pin reaches the holder's parts through its parent
        // link. The pin is expected as child 0.
        if (auto* pin = gameObject().child(0)->getComponent<Pins>()) pin->ColorChangeHingedParent();
        gameObject().detachChildren();
    }
    Movement();
}

void PinHolder::Movement() {
    // With both flags set, only the Animator is removed.
    if (moving) {
        if (auto* a = gameObject().getComponent<Animator>()) game().destroy(*a);
    } else if (circular) {
        if (auto* m = gameObject().getComponent<CircularMotion>()) game().destroy(*m);
    }
}

} // namespace pf
