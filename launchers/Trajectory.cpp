/*
 * Turns pointer input into one aimed throw, with a dotted preview of the flight. The press creates
 * the inactive ball, each held frame recomputes the force and lays the dots, and the release
 * applies that force as an impulse. Aim and throw share GetForceFrom, so the preview starts at the
 * speed the throw will give. The isBallThrown flag then shuts update down for good, while the ball
 * and dots stay readable for whoever runs the turns.
 */
#include "launchers/Trajectory.h"

#include <cmath>

#include "engine/Game.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/Rigidbody3D.h"
#include "engine/render/SpriteRenderer.h"

namespace pf {

namespace {
void showDot(GameObject& dot, bool on) {
    if (auto* r = dot.getComponent<SpriteRenderer>()) r->setEnabled(on);
}
} // namespace

void Trajectory::start() {
    trajectoryPoints.clear();
    isPressed = false;
    isBallThrown = false;
    // Made once; aiming only moves and shows them.
    trajectoryPoints.reserve(static_cast<size_t>(numOfTrajectoryPoints));
    for (int i = 0; i < numOfTrajectoryPoints; ++i) {
        GameObject* dot = game().instantiate(TrajectoryPointTemplate);
        showDot(*dot, false);
        // Inserting at i appends here, so the index gives a dot's place along the path.
        trajectoryPoints.insert(trajectoryPoints.begin() + i, Ref<GameObject>(dot));
    }
}

void Trajectory::update() {
    if (isBallThrown) return;
    const Input& in = game().input();
    // A press on a button (pause, restart) is the button's, not an aim.
    const bool forTheGame = !game().pressTakenByUi();
    if (in.pointerPressedThisFrame() && forTheGame) {
        isPressed = true;
        if (!ball) createBall();
    } else if (in.pointerReleasedThisFrame() && forTheGame) {
        isPressed = false;
        // The ball check covers a release whose press belonged to a button and so made no ball.
        if (ball) throwBall();
    }
    if (!isPressed) return;
    Vec2 p = game().pointerWorld();
    // isPressed is set only in the branch that makes sure of a ball, so there is one to aim from.
    Vec2 f = GetForceFrom(ball->position(), Vec3(p));
    gameObject().setEulerAngles({0, 0, std::atan2(f.y, f.x) * kRad2Deg});
    // An impulse changes velocity by impulse over mass. A pointer 2 units to the right gives a
    // force of 50, and with mass 2 a speed of 25.
    Vec3 v = Vec3(f, 0) / ball->getComponent<Rigidbody3D>()->mass;
    setTrajectoryPoints(gameObject().position(), v);
}

void Trajectory::createBall() {
    GameObject* b = game().instantiate(BallTemplate);
    Vec3 at = gameObject().position();
    b->setPosition({at.x, at.y, 1});
    b->setActive(false);
    ball = b;
}

void Trajectory::throwBall() {
    ball->setActive(true);
    auto* body = ball->getComponent<Rigidbody3D>();
    body->setUseGravity(true);
    body->addImpulse(Vec3(GetForceFrom(ball->position(), Vec3(game().pointerWorld())), 0));
    isBallThrown = true;
}

// Places dot i at time 0.1 * (i + 1), so 30 dots cover about 3 seconds of flight. For v = (3, 4)
// the speed is 5, and the first dot sits 0.3 right and 0.4 up from the start, less the gravity
// drop of 0.005 * g2.
void Trajectory::setTrajectoryPoints(Vec3 start, Vec3 v) {
    float s = std::sqrt(v.x * v.x + v.y * v.y);
    float theta = std::atan2(v.y, v.x);
    // g2 bends the positions and g3 tilts the dots. Both are magnitudes, so gravity is taken to
    // point straight down.
    float g2 = game().physics().gravity().magnitude();
    float g3 = game().gravity3d().magnitude();
    float t = 0.1f;
    for (size_t i = 0; i < trajectoryPoints.size(); ++i, t += 0.1f) {
        GameObject& dot = *trajectoryPoints[i];
        dot.setPosition(
            {start.x + s * t * std::cos(theta), start.y + s * t * std::sin(theta) - 0.5f * g2 * t * t, 2});
        showDot(dot, true);
        dot.setEulerAngles({0, 0, std::atan2(v.y - t * g3, v.x) * kRad2Deg});
    }
}

} // namespace pf
