/*
 * Each press only raises the count; update judges the pair and turns the object over.
 */
#include "flip/ObstacleRotate.h"

#include "engine/Game.h"
#include "flip/ObstacleHandling.h"

namespace pf {

void ObstacleRotate::onPointerDown() {
    obstacle::playTap(game());
    click += 1;
}

void ObstacleRotate::update() {
    if (obstacle::doubleTap(game(), click, clickTime)) obstacle::turnOver(gameObject());
}

} // namespace pf
