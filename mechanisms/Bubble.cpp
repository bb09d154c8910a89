/*
 * Catches the ball on trigger contact, carries it upward and lets go on a tap or off screen.
 * otherRb is the state switch: while it is null the bubble is free, and both update and
 * onPointerDown do nothing. The ball's inBubble flag is set on capture and cleared on either way
 * out, so the two objects must change together.
 */
#include "mechanisms/Bubble.h"

#include <cmath>

#include "core/PlayerController1New.h"
#include "core/Vocabulary.h"
#include "engine/Camera.h"
#include "engine/Game.h"
#include "engine/audio/AudioSource.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/Rigidbody2D.h"

namespace pf {

void Bubble::start() {
    aS = gameObject().getComponent<AudioSource>();
}

void Bubble::update() {
    Rigidbody2D* rb = otherRb.get();
    if (!rb || !offScreen()) return;
    // Off screen the ball is spent rather than restored, so its radius and gravity are left as
    // they are.
    if (auto* pc = rb->gameObject().getComponent<PlayerController1New>(); pc && pc->inBubble) {
        pc->inBubble = false;
        pc->spendNow("Outside");
    }
    game().destroy(gameObject());
}

bool Bubble::offScreen() {
    Camera* cam = game().mainCamera();
    if (!cam) return false;
    Vec2 c = cam->gameObject().position().xy();
    Vec2 p = gameObject().position().xy();
    float r = 0;
    if (auto* circle = gameObject().getComponent<CircleCollider2D>()) r = circle->radius() * gameObject().lossyScale().x;
    // Adding the radius means the bubble must be wholly outside: with a half-width of 3 and a
    // radius of 0.5, its centre must pass 3.5.
    return std::abs(p.x - c.x) > cam->halfWidth() + r || std::abs(p.y - c.y) > cam->orthographicSize + r;
}

void Bubble::onTriggerEnter(Collider2D& other) {
    GameObject& ball = other.gameObject();
    if (!ball.compareTag(vocab::kPlayer)) return;
    auto* pc = ball.getComponent<PlayerController1New>();
    // A ball already caught is ignored, or a second bubble would save the enlarged radius as the
    // original size.
    if (!pc || pc->inBubble) return;

    otherRb = ball.getComponent<Rigidbody2D>();
    pc->inBubble = true;
    // The ball moves to the bubble's centre before the bubble becomes its child, so the two ride
    // concentric.
    ball.setPosition(gameObject().position());
    gameObject().setParent(&ball, true);
    auto* ballCircle = ball.getComponent<CircleCollider2D>();
    auto* ownCircle = gameObject().getComponent<CircleCollider2D>();
    if (ballCircle && ownCircle) {
        // The old radius is saved before it is overwritten; the burst puts it back.
        initialSize = ballCircle->radius();
        ballCircle->setRadius(ownCircle->radius());
    }
    otherRb->setVelocity(otherRb->velocity() / 2.0f);
    // A negative scale turns gravity round, so the ball rises at half its normal strength.
    otherRb->setGravityScale(-0.5f);
    if (AudioSource* s = aS.get()) {
        s->clip = bubbleIn;
        s->play();
    }
}

void Bubble::onPointerDown() {
    Rigidbody2D* rb = otherRb.get();
    if (!rb) return; // nothing caught yet
    GameObject& ball = rb->gameObject();
    if (auto* pc = ball.getComponent<PlayerController1New>()) pc->inBubble = false;
    if (auto* circle = ball.getComponent<CircleCollider2D>()) circle->setRadius(initialSize);
    // Gravity returns to a fixed 1, not to a saved value, and the speed halved on capture is not
    // given back.
    rb->setGravityScale(1);

    // The burst sound outlives the bubble on an object of its own.
    GameObject& audio = game().createObject(vocab::kAudio);
    auto& source = audio.addComponent<AudioSource>();
    source.clip = bubbleBurst;
    source.play();
    game().destroy(audio, source.clipLength());
    game().destroy(gameObject());
}

} // namespace pf
