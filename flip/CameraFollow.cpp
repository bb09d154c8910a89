/*
 * Moves the camera in two phases. It waits at a corner of its box until CamMove() sets `wait`,
 * then pans to kStart at Speed units per second; arrival sets canMove, and from then on it copies
 * the ball's x and y, clamped to the box.
 */
#include "flip/CameraFollow.h"

#include <algorithm>

#include "engine/Game.h"
#include "flip/FlipSupport.h"
#include "flip/ObstacleHandling.h"

namespace pf {

namespace {
const std::string kBall = "Circle512X512";
const Vec3 kStart{0, 0, -10};
constexpr float kPauseFor = 1;
} // namespace

std::string CameraFollow::validate() const {
    return obstacle::checkBox(xMin, xMax, yMin, yMax);
}

void CameraFollow::awake() {
    gameObject().setPosition({xMax, yMin, -10});
}

void CameraFollow::start() {
    invoke("CamMove", kPauseFor);
}

void CameraFollow::CamMove() {
    wait = true;
}

void CameraFollow::update() {
    // Looked up each frame because DeadScript destroys a lost ball and creates another.
    target = game().find(kBall);
}

void CameraFollow::lateUpdate() {
    GameObject& cam = gameObject();
    if (!canMove && wait)
        cam.setPosition(flip::moveTowards(cam.position(), kStart, Speed * game().deltaTime()));
    if (GameObject* t = target.get(); t && canMove) {
        Vec3 p = t->position();
        cam.setPosition(
            {std::min(std::max(p.x, xMin), xMax), std::min(std::max(p.y, yMin), yMax), cam.position().z});
    }
    if (cam.position() == kStart) canMove = true;
}

} // namespace pf
