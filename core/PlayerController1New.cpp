/*
 * Carries one ball from pull to replacement. While pressed, the ball and the pouch follow the
 * pointer; a long enough pull ends in Release, which turns on the rest watch in update, and a
 * short one goes back on the spring. TrajectoryNew2 on the same object reads minStretchAchieved
 * and adds the impulse. The ways to lose a ball meet in BallCheck, where spent is set once and
 * blocks later input and checks.
 */
#include "core/PlayerController1New.h"

#include "core/GameManagerNew.h"
#include "core/TrajectoryNew2.h"
#include "core/Vocabulary.h"
#include "engine/Game.h"
#include "engine/audio/AudioSource.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Collision2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/physics/SpringJoint2D.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/TrailRenderer.h"
#include "flow/ButtonCanvas.h"

namespace pf {

void PlayerController1New::start() {
    GameObject& me = gameObject();
    spring = me.getComponent<SpringJoint2D>();
    rb = me.getComponent<Rigidbody2D>();
    tr = me.getComponent<TrailRenderer>();
    trajectory = me.getComponent<TrajectoryNew2>();
    aS = me.getComponent<AudioSource>();
    tr->setEnabled(false);
    // Centre of the reach, halfway between the two band anchors. initialPos is kept apart from it
    // as the place where a returned or new ball appears.
    midPos = (lr1->gameObject().position().xy() + lr2->gameObject().position().xy()) * 0.5f;
    initialPos = me.position().xy();
    gm = game().findComponentWithTag<GameManagerNew>(vocab::kGameManager);
    if (game().activeSceneName() != vocab::kMainMenuScene)
        buttonCanvas = game().findComponentWithTag<ButtonCanvas>(vocab::kButtonCanvas);
}

void PlayerController1New::update() {
    for (LineRenderer* band : {lr1.get(), lr2.get()}) {
        if (!band) continue;
        band->positions = {band->gameObject().position(), patch->position()};
        band->startWidth = startingWidth;
        band->endWidth = endingWidth;
    }

    if (isPressed) {
        Vec2 p = game().pointerWorld();
        // Beyond the reach only the direction counts: with maxStretch 1.5, a pointer 4 units away
        // holds the ball 1.5 units out on the same line.
        Vec2 target = distance(p, midPos) > maxStretch ? midPos + (p - midPos).normalized() * maxStretch : p;
        rb->movePosition(target);
        // Measured from the pointer, not from the ball held back at the edge of the reach.
        minStretchAchieved = distance(p, midPos) > minStretch;
        patch->requireComponent<Rigidbody2D>().movePosition(rb->position());
    }

    if (!inBubble && newBallCheck) {
        watchTime += game().deltaTime();
        if (watchTime >= maxWatchTime) {
            spendNow("BallTimedOut");
            return;
        }
        // The ball must first exceed minVelocity to arm the check, then drop below it to start
        // BallCheck. With 0.5, a speed of 3 arms it and 0.4 starts the wait; reaching 0.8 during
        // the wait arms it again, and BallCheck then gives up.
        float s = rb->velocity().magnitude();
        if (s < minVelocity && checkingVel) {
            checkingVel = false;
            BallCheck();
        } else if (s > minVelocity && !outside) {
            checkingVel = true;
        }
    }
}

void PlayerController1New::onPointerDown() {
    if (spent) return;
    isPressed = true;
    // Kinematic and with both springs off, so that nothing but the pointer moves the ball and the
    // pouch.
    rb->setBodyType(BodyType::Kinematic);
    spring->setEnabled(false);
    setPatchSpring(false);
    play(stretch);
}

void PlayerController1New::onPointerUp() {
    if (spent) return;
    rb->setBodyType(BodyType::Dynamic);
    isPressed = false;
    setPatchSpring(true);
    if (minStretchAchieved) {
        // From here on, touching the pouch counts as falling back into it. A short pull leaves the
        // flag as it was.
        freeBallCheck = true;
        tr->setEnabled(true);
        Release();
        play(release);
    } else {
        spring->setEnabled(true);
        trajectory->isBallThrown = false;
    }
}

Routine PlayerController1New::Release() {
    gameObject().setLayer(kIgnorePointerLayer);
    co_await wait(releaseTime);
    // The ball can be spent during either wait, by a laser for instance, so spent is tested after
    // both.
    if (spent) co_return;
    spring->setEnabled(false);
    newBallCheck = true;
    watchTime = 0;
    co_await wait(0.5f);
    // With the default releaseTime this is 0.15 + 0.5 = 0.65 seconds after release. Enabled
    // earlier, the pouch could catch the ball on its way out.
    if (!spent) setPatchCollider(true);
}

Routine PlayerController1New::BallCheck() {
    // spendNow sets outside first, which skips both the delay and the moved-again test.
    if (!outside) co_await wait(ballCheckDelay);
    if (checkingVel && !outside) co_return;
    // A rest check still waiting when the ball left the area (or the other way round) finds it spent.
    if (spent) co_return;
    spent = true;
    newBallCheck = false;
    outside = false;
    // Whatever spent the ball, the pouch stays out of the way until the next shot is well away.
    setPatchCollider(false);
    letGo();
    // Once the level is cleared the stars are taken; a later spend no longer changes the count.
    const int deduct = gm->countsBalls() ? 1 : 0;
    // Tested before the deduction: with 2 balls a new one is made and 1 remains, with 1 none is
    // made and the count drops to 0. When deduct is 0 the ball is still replaced.
    if (gm->noOfBalls > 1) {
        gameObject().setLayer(0);
        GameObject* next = game().instantiate(*ball, Vec3(initialPos, 0), Vec3{});
        if (auto* s = next->getComponent<SpringJoint2D>()) s->setEnabled(true);
        next->setParent(gameObject().parent(), true);
        // The new ball has not been shot, so contact with the pouch must not count as a free ball.
        if (auto* pc = next->getComponent<PlayerController1New>()) pc->freeBallCheck = false;
        if (auto* t = next->getComponent<TrailRenderer>()) t->setEnabled(false);
        next->setLocalScale(gameObject().localScale());
        game().destroy(*this);
        gm->noOfBalls -= deduct;
        if (ButtonCanvas* hud = buttonCanvas.get()) hud->ShowPlayerInfo();
        game().log().write("BallsDeducting");
        game().destroy(gameObject());
        game().log().write("BallDestroyed");
    } else {
        gm->noOfBalls -= deduct;
        game().log().write("BallOver");
        // The last ball stays for one more second; spent keeps it from being pulled in that time.
        game().destroy(gameObject(), 1.0f);
    }
}

void PlayerController1New::onTriggerEnter(Collider2D& other) {
    GameObject& o = other.gameObject();
    // Undoes the release: the preview dots are rebuilt, the rest watch stops and the spring holds
    // the ball again. No ball is deducted.
    if (o.name() == vocab::kPatch && freeBallCheck && !inBubble && !spent) {
        // Fell back into the pouch: the ball is given back.
        gameObject().setLayer(0);
        trajectory->InstantiateTrajectoryPoints();
        trajectory->isBallThrown = false;
        newBallCheck = false;
        spring->setEnabled(true);
        tr->setEnabled(false);
        gameObject().setPosition(Vec3(initialPos, 0));
        setPatchCollider(false);
        setPatchSpring(true);
        if (!gm->mainMenu)
            if (ButtonCanvas* hud = buttonCanvas.get()) hud->ShowFreeBall();
        game().log().write("FreeBall");
    }
    // Unlike leaving the area, a laser also spends a ball inside a bubble.
    if (o.compareTag(vocab::kLaser)) spendNow("Laser");
}

void PlayerController1New::onTriggerExit(Collider2D& other) {
    if (other.gameObject().compareTag(vocab::kOutside) && !inBubble) spendNow("Outside");
}

void PlayerController1New::onCollisionStay(const Collision2D& c) {
    if (!c.collider || !c.collider->gameObject().compareTag(vocab::kMagnet)) return;
    // Steps on one magnet or several add up; leaving one does not reset the count.
    if (++magnet == 70) {
        spendNow("Magnet");
        magnet = 0;
    }
}

void PlayerController1New::spendNow(const char* logLine) {
    if (spent) return;
    gameObject().setLayer(0);
    outside = true;
    BallCheck();
    setPatchCollider(false);
    game().log().write(logLine);
}

// Does the work of onPointerUp, which returns early once the ball is spent.
void PlayerController1New::letGo() {
    if (!isPressed) return;
    isPressed = false;
    // TrajectoryNew2::onPointerUp can still follow and would throw the ball if this stayed true.
    minStretchAchieved = false;
    rb->setBodyType(BodyType::Dynamic);
    setPatchSpring(true);
    if (TrajectoryNew2* t = trajectory.get()) {
        t->isPressed = false;
        t->deleteTrajectoryPoints();
    }
}

void PlayerController1New::setPatchCollider(bool on) { patch->requireComponent<BoxCollider2D>().setEnabled(on); }
void PlayerController1New::setPatchSpring(bool on) { patch->requireComponent<SpringJoint2D>().setEnabled(on); }

void PlayerController1New::play(const SoundRef& clip) {
    aS->clip = clip;
    aS->play();
}

} // namespace pf
