/*
 * Offsets the scale saved in start() by sines of scene time.
 */
#include "mechanisms/TrignometricScale.h"

#include <cmath>

#include "engine/Game.h"

namespace pf {

void TrignometricScale::start() {
    StartRotation = gameObject().localScale();
}

void TrignometricScale::update() {
    auto t = static_cast<float>(game().sceneTime());
    // Start 1 with limit 0.2 swings between 0.8 and 1.2; a limit above the starting scale takes it
    // below zero.
    FinalScale.x = StartRotation.x + std::sin(t * ScaleFrequency.x) * ScaleLimit.x;
    FinalScale.y = StartRotation.y + std::sin(t * ScaleFrequency.y) * ScaleLimit.y;
    FinalScale.z = StartRotation.z + std::sin(t * ScaleFrequency.z) * ScaleLimit.z;
    gameObject().setLocalScale(FinalScale);
}

} // namespace pf
