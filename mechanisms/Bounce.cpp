/*
 * Answers a collision in two stages: the animation plays for any body, while the push and the
 * sound are kept for the object tagged as player. The sound source is looked up once in start and
 * may be absent.
 */
#include "mechanisms/Bounce.h"

#include "core/Vocabulary.h"
#include "engine/Game.h"
#include "engine/anim/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Collision2D.h"
#include "engine/physics/Rigidbody2D.h"

namespace pf {

void Bounce::start() {
    aS = gameObject().getComponent<AudioSource>();
}

void Bounce::onCollisionEnter(const Collision2D& c) {
    if (auto* a = gameObject().getComponent<Animator>()) a->play("BounceObj");
    if (!c.collider || !c.collider->gameObject().compareTag(vocab::kPlayer)) return;
    GameObject& other = c.collider->gameObject();
    // A ball exactly on the centre has no direction to be pushed in.
    Vec3 d = (gameObject().position() - other.position()).normalized();
    // d points from the ball to the centre, so it is negated. A ball straight above gets d = (0,
    // -1) and a force of (0, 2500) at the default magnitude.
    if (auto* rb = other.getComponent<Rigidbody2D>()) rb->addForce(-d.xy() * magnitude);
    if (AudioSource* s = aS.get()) s->play();
}

} // namespace pf
