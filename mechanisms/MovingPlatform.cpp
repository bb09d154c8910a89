/*
 * Plays a fixed clip after a delay; the required Animator is looked up only after the wait.
 */
#include "mechanisms/MovingPlatform.h"

#include "engine/Game.h"
#include "engine/anim/Animator.h"

namespace pf {

void MovingPlatform::start() {
    StartAnimation();
}

Routine MovingPlatform::StartAnimation() {
    co_await wait(startAfter);
    gameObject().requireComponent<Animator>().play("MovingPlatform");
}

} // namespace pf
