/*
 * Each tap adds an upward force to a separate body, which must be set; the sound is optional.
 */
#include "mechanisms/Flipper.h"

#include "engine/Game.h"
#include "engine/audio/AudioSource.h"
#include "engine/physics/Rigidbody2D.h"

namespace pf {

void Flipper::onPointerDown() {
    flipper->addForce(Vec2{0, 1} * power);
    if (auto* s = gameObject().getComponent<AudioSource>()) s->play();
}

} // namespace pf
