/*
 * Scales the turn by frame time: speed 90 gives 1.5 degrees in 1/60 s.
 */
#include "mechanisms/TriangleRotator.h"

#include "engine/Game.h"
#include "mechanisms/RotateScript.h"

namespace pf {

void TriangleRotator::update() {
    turnAboutOwnZ(gameObject(), speed * game().deltaTime());
}

} // namespace pf
