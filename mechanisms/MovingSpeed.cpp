/*
 * Drives a platform back and forth between two points fixed in start(). moveUp is shared: update()
 * flips it at either end, and the collision handler reads it.
 */
#include "mechanisms/MovingSpeed.h"

#include "core/Vocabulary.h"
#include "engine/Game.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Collision2D.h"
#include "engine/physics/Rigidbody2D.h"

namespace pf {

namespace {
// Returns `to` itself on the last step, so update() can detect an end by equality: 0 to 1 in steps
// of 0.3 gives 0.3, 0.6, 0.9, 1.
Vec3 moveTowards(Vec3 from, Vec3 to, float maxStep) {
    Vec3 d = to - from;
    float len = d.magnitude();
    if (len <= maxStep || len == 0) return to;
    return from + d / len * maxStep;
}
} // namespace

void MovingSpeed::start() {
    initPos = gameObject().position();
    finalPos = initPos + movPos;
}

void MovingSpeed::update() {
    Vec3 p = gameObject().position();
    if (p == initPos) moveUp = true;
    // With a zero movPos both ends match and the downward branch wins.
    bool up = moveUp;
    if (p == finalPos) {
        moveUp = false;
        up = false;
    }
    float dt = game().deltaTime();
    gameObject().setPosition(up ? moveTowards(p, finalPos, dt * static_cast<float>(upSpeed))
                                : moveTowards(p, initPos, dt * static_cast<float>(downSpeed)));
}

void MovingSpeed::onCollisionEnter(const Collision2D& c) {
    if (!c.collider || !moveUp) return;
    GameObject& other = c.collider->gameObject();
    if (!other.compareTag(vocab::kPlayer)) return;
    if (auto* rb = other.getComponent<Rigidbody2D>())
        rb->addForce(gameObject().up().xy() * static_cast<float>(force));
}

} // namespace pf
