/*
 * Flies a plane towards a point beside the camera while timers drop balls and play a falling
 * sound. The timers find their methods by name, so the names must match the registered ops.
 */
#include "flip/PlanePowerScript.h"

#include "engine/physics/Rigidbody2D.h"
#include "flip/FlipSupport.h"

namespace pf {

namespace {
const Vec3 kAheadOfCamera{8, 3.5f, 9.99f};
constexpr float kStep = 0.08f; // per frame
// Gives (-120, -120), a push down and to the left.
const Vec2 kThrow = Vec2{-1, -1} * 120.0f;
} // namespace

void PlanePowerScript::start() {
    flip::play(flip::audio(game()).AirStrike);
    invokeRepeating("GeneratePowerBall", 0.2f, 0.13f);
    invoke("BallFall", 1.5f);
}

void PlanePowerScript::update() {
    // Recomputed each frame, so the plane keeps following a moving camera.
    Vec3 target = flip::mainCameraObject(game()).position() + kAheadOfCamera;
    gameObject().setPosition(flip::moveTowards(gameObject().position(), target, kStep));
}

void PlanePowerScript::GeneratePowerBall() {
    GameObject* drop = gameObject().child(0);
    if (!drop) throw MissingReference("the power plane has no drop point");
    GameObject* ball = game().instantiate(powerBall, drop->position(), Vec3{});
    auto* rb = ball->getComponent<Rigidbody2D>();
    if (!rb) throw MissingReference("a power ball has no Rigidbody2D");
    rb->addForce(kThrow);
}

void PlanePowerScript::BallFall() {
    flip::play(flip::audio(game()).BallAirFall);
}

} // namespace pf
