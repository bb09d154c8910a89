/*
 * Runs a switch in two phases. awake puts the target into its waiting state, and the first hit by
 * the player-tagged ball runs press, which carries out the chosen action. Both phases test the
 * flags in a fixed order, so a new action needs a place in press and, if it starts something, a
 * matching hold in awake. setFan serves the fan in both phases.
 */
#include "mechanisms/ButtonLvl4.h"

#include "core/Vocabulary.h"
#include "engine/Game.h"
#include "engine/anim/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/physics/AreaEffector2D.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Collision2D.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/SpriteRenderer.h"
#include "mechanisms/Cannon.h"
#include "mechanisms/TriangleRotator.h"

namespace pf {

void ButtonLvl4::awake() {
    aS = gameObject().getComponent<AudioSource>();
    GameObject* t = target.get();
    if (!t) return;
    // Only actions that start or show something need a hold; disappearing and stopping work on a
    // target that is already running.
    if (animStart) {
        if (auto* a = t->getComponent<Animator>()) a->setEnabled(false);
    } else if (cannonStart) {
        if (auto* c = t->getComponent<Cannon>()) c->setEnabled(false);
    } else if (fanStart) {
        setFan(*t, false, true);
    } else if (objAppear) {
        t->setActive(false);
    }
}

void ButtonLvl4::onCollisionEnter(const Collision2D& c) {
    if (c.collider && c.collider->gameObject().compareTag(vocab::kPlayer)) press();
}

void ButtonLvl4::press() {
    GameObject& me = gameObject();
    if (auto* sr = me.getComponent<SpriteRenderer>()) sr->picture = off;
    // Switching off the collider is what makes the button one-shot, as no later contact reaches
    // press.
    if (auto* box = me.getComponent<BoxCollider2D>()) box->setEnabled(false);
    if (GameObject* t = target.get()) {
        if (animStart) {
            if (auto* a = t->getComponent<Animator>()) {
                // awake left the animator disabled, so enabling it is the usual path. One that has
                // been enabled since then is told to play the named clip instead.
                if (a->enabled())
                    a->play("MovingPlatform");
                else
                    a->setEnabled(true);
            }
        } else if (objDisappear) {
            game().destroy(*t);
        } else if (animStop) {
            // Only the component that moves the target is removed, so the target itself stays. The
            // rotator is tried only when there is no animator.
            if (auto* a = t->getComponent<Animator>())
                game().destroy(*a);
            else if (auto* r = t->getComponent<TriangleRotator>())
                game().destroy(*r);
        } else if (cannonStart) {
            if (auto* c = t->getComponent<Cannon>()) c->setEnabled(true);
        } else if (fanStart) {
            setFan(*t, true, false);
        } else if (fanStop) {
            setFan(*t, false, false);
        } else if (objAppear) {
            t->setActive(true);
        }
    }
    // The sound plays even when no target is set.
    if (AudioSource* s = aS.get()) s->play();
}

// Called three ways: off with hold while waiting, on without hold to start, and off without hold
// to stop. Any part the fan lacks is skipped.
void ButtonLvl4::setFan(GameObject& t, bool on, bool hold) {
    // Parts of a target built after the switch are not active yet: look among inactive ones too.
    if (auto* p = t.getComponentInChildren<ParticleSystem>(true)) {
        if (on) {
            // The hold may have disabled the effect, so it is enabled before it is played.
            p->setEnabled(true);
            p->play();
        } else {
            p->stop();
            // Stopping is not enough for effects that start when their object first comes on.
            if (hold) p->setEnabled(false);
        }
    }
    if (auto* a = t.getComponentInChildren<Animator>(true)) a->setEnabled(on);
    if (auto* zone = t.getComponentInChildren<AreaEffector2D>(true)) zone->setEnabled(on);
}

} // namespace pf
