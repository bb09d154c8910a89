/*
 * Offsets the starting angles by sines of scene time, without accumulating turns.
 */
#include "mechanisms/TrignometricRotation.h"

#include <cmath>

#include "engine/Game.h"

namespace pf {

void TrignometricRotation::start() {
    StartRotation = gameObject().localEulerAngles();
}

void TrignometricRotation::update() {
    auto t = static_cast<float>(game().sceneTime());
    // With frequency 2 and limit 30, x peaks 30 degrees past its start at t = π/4, about 0.79 s.
    FinalRotation.x = StartRotation.x + std::sin(t * RotationFrequency.x) * AngleLimit.x;
    FinalRotation.y = StartRotation.y + std::sin(t * RotationFrequency.y) * AngleLimit.y;
    FinalRotation.z = StartRotation.z + std::sin(t * RotationFrequency.z) * AngleLimit.z;
    gameObject().setLocalEulerAngles(FinalRotation);
}

} // namespace pf
