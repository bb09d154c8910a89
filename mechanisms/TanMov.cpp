/*
 * Recomputes the local position from scene time and the saved start, so frame rate adds no drift.
 */
#include "mechanisms/TanMov.h"

#include <cmath>

#include "engine/Game.h"

namespace pf {

void TanMov::start() {
    startPosition = gameObject().localPosition();
}

void TanMov::update() {
    auto t = static_cast<float>(game().sceneTime());
    // With frequency 1 and distance 2, x is 2 past the start at t = π/4.
    Moveposition.x = startPosition.x + std::tan(t * MovementFrequency.x) * Distance.x;
    Moveposition.y = startPosition.y + std::tan(t * MovementFrequency.y) * Distance.y;
    Moveposition.z = startPosition.z + std::sin(t * MovementFrequency.z) * Distance.z;
    gameObject().setLocalPosition(Moveposition);
}

} // namespace pf
