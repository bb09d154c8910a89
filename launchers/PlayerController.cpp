/*
 * Carries one ball from pull to replacement. A press makes the body kinematic and update drags it;
 * letting go hands it back to its spring, and after a long enough pull Release cuts that spring
 * and sets newBallCheck. From then on update calls spendCheck, which clones the next ball, if any
 * are left, once this one is slow or outside. Touching the patch after a shot puts the ball back
 * instead.
 */
#include "launchers/PlayerController.h"

#include "core/GameManagerNew.h"
#include "core/Vocabulary.h"
#include "engine/Game.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/physics/SpringJoint2D.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/TrailRenderer.h"

namespace pf {

void PlayerController::start() {
    GameObject& me = gameObject();
    spring = me.getComponent<SpringJoint2D>();
    rb = me.getComponent<Rigidbody2D>();
    tr = me.getComponent<TrailRenderer>();
    tr->setEnabled(false);
    midPos = (lr1->gameObject().position().xy() + lr2->gameObject().position().xy()) * 0.5f;
    initialPos = me.position().xy();
    gm = game().findComponentWithTag<GameManagerNew>(vocab::kGameManager);
}

void PlayerController::update() {
    for (LineRenderer* band : {lr1.get(), lr2.get()}) {
        if (!band) continue;
        band->positions = {band->gameObject().position(), patch->position()};
        band->startWidth = startingWidth;
        band->endWidth = endingWidth;
    }

    if (isPressed) {
        Vec2 p = game().pointerWorld();
        // The pull is capped at maxStretch from midPos but keeps its direction: with the cap at
        // 1.5, a pointer 3 units away holds the ball 1.5 units out.
        Vec2 target = distance(p, midPos) > maxStretch ? midPos + (p - midPos).normalized() * maxStretch : p;
        rb->movePosition(target);
        minStretchAchieved = distance(p, midPos) > minStretch;
        patch->getComponent<Rigidbody2D>()->movePosition(rb->position());
    }

    if (newBallCheck) spendCheck();
}

void PlayerController::onPointerDown() {
    isPressed = true;
    // A kinematic body takes no force from springs or gravity, so the ball stays where the pointer
    // puts it.
    rb->setBodyType(BodyType::Kinematic);
    // The ball's own spring stays on: it is what flings the ball once it is let go.
    setPatchSpring(false);
}

void PlayerController::onPointerUp() {
    rb->setBodyType(BodyType::Dynamic);
    isPressed = false;
    setPatchSpring(true);
    // A shorter pull starts no Release: the ball is dynamic with its spring still on, and can be
    // pulled again.
    if (minStretchAchieved) {
        freeBallCheck = true;
        tr->setEnabled(true);
        Release();
    }
}

Routine PlayerController::Release() {
    co_await wait(releaseTime);
    spring->setEnabled(false);
    newBallCheck = true;
    game().log().write("Released");
    co_await wait(1.0f);
    setPatchCollider(true);
}

void PlayerController::spendCheck() {
    if (!(rb->velocity().magnitude() < minVelocity || outside)) return;
    // Cleared first so that one shot is spent once, not again on each later update.
    newBallCheck = false;
    if (gm->noOfBalls > 1) {
        GameObject* next = game().instantiate(*ball, Vec3(initialPos, 0), Vec3{});
        if (auto* s = next->getComponent<SpringJoint2D>()) s->setEnabled(true);
        next->setParent(gameObject().parent(), true);
        if (auto* pc = next->getComponent<PlayerController>()) pc->freeBallCheck = false;
        if (auto* t = next->getComponent<TrailRenderer>()) t->setEnabled(false);
        next->setLocalScale(gameObject().localScale());
        // Removes only this behaviour; the ball object stays unless outside is set. Both gm and
        // outside are still read below.
        game().destroy(*this);
        game().log().write("ThisMethodWorks");
        gm->noOfBalls -= 1;
    } else {
        // The last ball is never taken off the count.
        game().log().write("BallOver");
    }
    if (outside) game().destroy(gameObject());
}

void PlayerController::onTriggerEnter(Collider2D& other) {
    if (other.gameObject().name() != vocab::kPatch || !freeBallCheck) return;
    // Keeps spendCheck from taking the returned ball, now slow at its starting place, for a spent
    // one.
    newBallCheck = false;
    spring->setEnabled(true);
    gameObject().setPosition(Vec3(initialPos, 0));
    setPatchCollider(false);
    game().log().write("FreeBall");
}

void PlayerController::onTriggerExit(Collider2D& other) {
    if (other.gameObject().name() != vocab::kDown) return;
    outside = true;
    setPatchCollider(false);
}

void PlayerController::setPatchCollider(bool on) {
    patch->getComponent<BoxCollider2D>()->setEnabled(on);
}
void PlayerController::setPatchSpring(bool on) {
    patch->getComponent<SpringJoint2D>()->setEnabled(on);
}

} // namespace pf
