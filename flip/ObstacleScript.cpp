/*
 * Combines the shared double tap and drag on one obstacle. A press feeds both: it raises the click
 * count and stores the grab offset, and update then checks the turn before the drag.
 */
#include "flip/ObstacleScript.h"

#include "engine/Game.h"
#include "flip/ObstacleHandling.h"

namespace pf {

std::string ObstacleScript::validate() const {
    return obstacle::checkBox(xMin, xMax, yMin, yMax);
}

void ObstacleScript::start() {
    obstacle::tintBox(*ObstacelBG, obstacle::kBoxIdle);
}

void ObstacleScript::onPointerDown() {
    obstacle::playTap(game());
    finPos = obstacle::grabOffset(gameObject());
    click += 1;
    tapped = true;
}

void ObstacleScript::onPointerUp() {
    game().setTimeScale(1);
    tapped = false;
    // Release ends the hold but leaves click alone, since a double tap spans two presses.
    tappedTime = 0;
    obstacle::tintBox(*ObstacelBG, obstacle::kBoxIdle);
}

void ObstacleScript::update() {
    obstacle::countHold(gameObject(), tappedTime);
    if (obstacle::doubleTap(game(), click, clickTime)) {
        obstacle::turnOver(gameObject());
        obstacle::turnOver(*ObstacelBG);
    }
    if (tapped && tappedTime >= obstacle::kDragAfter)
        obstacle::drag(gameObject(), *ObstacelBG, finPos, xMin, xMax, yMin, yMax);
}

} // namespace pf
