/*
 * Connects one obstacle's pointer events to the shared drag steps. The press stores the grab
 * offset, update counts the hold and drags after 0.4 s.
 */
#include "flip/ObstacleMove.h"

#include "engine/Game.h"
#include "flip/ObstacleHandling.h"

namespace pf {

std::string ObstacleMove::validate() const {
    return obstacle::checkBox(xMin, xMax, yMin, yMax);
}

void ObstacleMove::start() {
    obstacle::tintBox(*obstacleBG, obstacle::kBoxIdle);
}

void ObstacleMove::onPointerDown() {
    obstacle::playTap(game());
    finPos = obstacle::grabOffset(gameObject());
    tapped = true;
}

void ObstacleMove::onPointerUp() {
    game().setTimeScale(1);
    tapped = false;
    // Without this reset the next press would start dragging without its 0.4 s hold.
    tappedTime = 0;
    obstacle::tintBox(*obstacleBG, obstacle::kBoxIdle);
}

void ObstacleMove::update() {
    obstacle::countHold(gameObject(), tappedTime);
    if (tapped && tappedTime >= obstacle::kDragAfter)
        obstacle::drag(gameObject(), *obstacleBG, finPos, xMin, xMax, yMin, yMax);
}

} // namespace pf
