/*
 * Advances the angle by elapsed time, so the initial delaytimer sets the starting point: 0 means
 * (width, 0).
 */
#include "mechanisms/CircularMotion.h"

#include <cmath>

#include "engine/Game.h"

namespace pf {

void CircularMotion::update() {
    delaytimer += game().deltaTime() * speed;
    x = std::cos(delaytimer) * width;
    y = std::sin(delaytimer) * height;
    gameObject().setLocalPosition({x, y, z});
}

} // namespace pf
