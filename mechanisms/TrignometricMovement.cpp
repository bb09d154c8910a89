/*
 * Derives the local position from scene time and the position saved in start(), so objects with
 * equal frequencies stay in step.
 */
#include "mechanisms/TrignometricMovement.h"

#include <cmath>

#include "engine/Game.h"

namespace pf {

void TrignometricMovement::start() {
    startPosition = gameObject().localPosition();
}

void TrignometricMovement::update() {
    auto t = static_cast<float>(game().sceneTime());
    float y = t * MovementFrequency.y;
    Moveposition.x = startPosition.x + std::sin(t * MovementFrequency.x) * Distance.x;
    // At scene time 0 the cosine is 1, putting a circular object Distance.y above its start.
    Moveposition.y = startPosition.y + (circular ? std::cos(y) : std::sin(y)) * Distance.y;
    Moveposition.z = startPosition.z + std::sin(t * MovementFrequency.z) * Distance.z;
    gameObject().setLocalPosition(Moveposition);
}

} // namespace pf
