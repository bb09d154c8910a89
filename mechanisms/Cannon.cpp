#include "mechanisms/Cannon.h"

#include "engine/Game.h"
#include "engine/anim/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/physics/Rigidbody2D.h"

namespace pf {

void Cannon::start() {
    aS = gameObject().getComponent<AudioSource>();
    invokeRepeating("Shoot", interval, interval);
    // The animation asks `right` first; the firing direction asks `left` first.
    if (right)
        cannon->requireComponent<Animator>().play("CannonDown2Up");
    else if (left)
        cannon->requireComponent<Animator>().play("CannonUp2Down");
}

void Cannon::Shoot() {
    if (!gameObject().activeInHierarchy()) return;
    GameObject& from = *spawnPoint;
    GameObject* shot = game().instantiate(ball, from.position(), Vec3{});
    // Read at the shot: a turning barrel fires along its current heading.
    Vec2 axis = from.right().xy();
    if (left)
        shot->requireComponent<Rigidbody2D>().addForce(-axis * power);
    else if (right)
        shot->requireComponent<Rigidbody2D>().addForce(axis * power);
    if (AudioSource* s = aS.get()) s->play();
}

} // namespace pf
