/*
 * Moves a body from one portal to the other, then switches both ends off for a while through a
 * routine. An object without a Rigidbody2D is left alone.
 */
#include "mechanisms/Teleport.h"

#include "engine/Game.h"
#include "engine/physics/CapsuleCollider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/TrailRenderer.h"

namespace pf {

void Teleport::TeleportAToB(GameObject& obj) {
    send(obj, *B);
}
void Teleport::TeleportBToA(GameObject& obj) {
    send(obj, *A);
}

void Teleport::send(GameObject& obj, GameObject& to) {
    auto* rb = obj.getComponent<Rigidbody2D>();
    if (!rb) return;
    // Only the speed carries over; the direction is the exit's own.
    float s = rb->velocity().magnitude();
    // With a unit up axis of (0, 1), an entry velocity of (3, 4) leaves as (0, 5).
    rb->setVelocity(to.up().xy() * s);
    obj.setPosition(to.position());
    CollisionOnOff(&obj);
}

Routine Teleport::CollisionOnOff(Ref<GameObject> obj) {
    setEndsLive(false);
    if (GameObject* o = obj.get())
        if (auto* t = o->getComponent<TrailRenderer>()) t->setEnabled(false);
    co_await wait(disabledTime);
    setEndsLive(true);
    // The reference is read again because the ball may have been destroyed during the wait.
    if (GameObject* o = obj.get())
        if (auto* t = o->getComponent<TrailRenderer>()) t->setEnabled(true);
}

void Teleport::setEndsLive(bool live) {
    for (GameObject* end : {A.get(), B.get()})
        if (end)
            if (auto* c = end->getComponent<CapsuleCollider2D>()) c->setEnabled(live);
}

} // namespace pf
