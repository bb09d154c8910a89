/*
 * Toggles the beam's own active flag, so its initial state decides what the first switch does.
 */
#include "mechanisms/Laser.h"

#include "engine/Game.h"

namespace pf {

void Laser::start() {
    if (onOff) invokeRepeating("LaserOnOff", startAfter, onOffDelay);
}

void Laser::LaserOnOff() {
    laser->setActive(!laser->activeSelf());
}

} // namespace pf
