/*
 * Shows a row of dots along the path a launch would take while the pointer pulls the ball, and
 * gives the ball its launch impulse on release. start() makes the hidden dots, update() works out
 * the aim and places them during a press, and onPointerUp() removes them, then either throws or
 * makes a fresh set. Preview and throw both take their force from GetForceFrom() and desiredPos,
 * so a change to either moves the two together.
 */
#include "core/TrajectoryNew2.h"

#include <cmath>

#include "core/PlayerController1New.h"
#include "engine/Game.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/SpriteRenderer.h"

namespace pf {

void TrajectoryNew2::start() {
    trajectoryPoints.clear();
    isPressed = false;
    isBallThrown = false;
    pc = gameObject().getComponent<PlayerController1New>();
    initialPos = gameObject().position().xy();
    InstantiateTrajectoryPoints();
}

void TrajectoryNew2::InstantiateTrajectoryPoints() {
    placed_.reset();
    for (int i = 0; i < numOfTrajectoryPoints; ++i) {
        GameObject* dot = game().instantiate(TrajectoryPointTemplate);
        dot->setActive(false);
        // Runs from 0 at the first dot to 1 at the last; a single dot takes 0, which avoids
        // dividing by zero. With 10 dots and endScale 0.1, dot 4 gets 4/9 and is drawn at 1 - 0.9
        // * 4/9 = 0.6 of the template's size.
        const float along = numOfTrajectoryPoints > 1 ? static_cast<float>(i) / static_cast<float>(numOfTrajectoryPoints - 1) : 0;
        dot->setLocalScale(dot->localScale() * (1 + (endScale - 1) * along));
        if (auto* sprite = dot->getComponent<SpriteRenderer>()) sprite->color.a *= 1 + (endAlpha - 1) * along;
        // Current dots sit at the front, where the loops below look; entries of an earlier,
        // destroyed set move behind them.
        trajectoryPoints.insert(trajectoryPoints.begin() + i, Ref<GameObject>(dot));
        dot->setParent(&gameObject(), true);
    }
}

void TrajectoryNew2::update() {
    if (!isPressed || isBallThrown) return;
    Vec2 p = game().pointerWorld();
    // Points away from the pull. With the rest point at (0, 0), the pointer at (-3, -4) and
    // maxStretch 3, the distance 5 is capped and the offset becomes (1.8, 2.4); at power 15 the
    // force is (27, 36).
    Vec2 offset = initialPos - p;
    if (distance(p, initialPos) > maxStretch) offset = offset.normalized() * maxStretch;
    desiredPos = initialPos + offset;
    // An impulse divided by mass is the change of velocity, so this is the speed a resting ball
    // leaves with.
    Vec2 v = GetForceFrom(initialPos, desiredPos) / gameObject().requireComponent<Rigidbody2D>().mass();
    setTrajectoryPoints(gameObject().position().xy(), v);
}

void TrajectoryNew2::setTrajectoryPoints(Vec2 start, Vec2 v) {
    float s = v.magnitude();
    float a = std::atan2(v.y, v.x);
    float g = game().physics().gravity().magnitude();
    float g3 = game().gravity3d().magnitude();
    const GameObject& ball = gameObject();
    const Placed now{start, v, ball.position(), ball.lossyScale(), ball.rotation(), g, g3};
    // A dot's turn is a function of the pull and of the ball's turn, its place of these and of where the
    // ball stands: the same bits in, the same pose out.
    const bool sameTurns = placed_ && sameBits(placed_->v, v) && sameBits(placed_->g3, g3) &&
                           sameBits(placed_->ballTurn, now.ballTurn);
    const bool samePlaces = sameTurns && sameBits(placed_->start, start) && sameBits(placed_->g, g) &&
                            sameBits(placed_->ballAt, now.ballAt) && sameBits(placed_->ballScale, now.ballScale);
    const float cosA = std::cos(a), sinA = std::sin(a);
    for (int i = 0; i < numOfTrajectoryPoints && i < static_cast<int>(trajectoryPoints.size()); ++i) {
        // Dots stand 0.01 s of flight apart, the first already 0.01 s out. At speed 10 straight
        // right and gravity 9.81, the tenth (t = 0.1) lies 1 unit right and about 0.05 down.
        float t = 0.01f * static_cast<float>(i + 1);
        GameObject& dot = *trajectoryPoints[static_cast<size_t>(i)];
        if (!samePlaces) dot.setPosition({start.x + s * t * cosA, start.y + s * t * sinA - 0.5f * g * t * t, 2});
        dot.setActive(true);
        if (!sameTurns) dot.setEulerAngles({0, 0, std::atan2(v.y - t * g3, v.x) * kRad2Deg});
    }
    placed_ = now;
}

void TrajectoryNew2::onPointerDown() {
    // A spent ball (the last one lives on for a moment) is not aimed any more.
    if (PlayerController1New* p = pc.get(); p && p->spent) return;
    isPressed = true;
}

void TrajectoryNew2::onPointerUp() {
    isPressed = false;
    deleteTrajectoryPoints();
    if (!isBallThrown && pc->minStretchAchieved) throwBall();
    else InstantiateTrajectoryPoints();
}

void TrajectoryNew2::throwBall() {
    auto& rb = gameObject().requireComponent<Rigidbody2D>();
    rb.setGravityScale(1);
    rb.addImpulse(GetForceFrom(initialPos, desiredPos));
    isBallThrown = true;
    deleteTrajectoryPoints();
}

void TrajectoryNew2::deleteTrajectoryPoints() {
    // New dots have not been placed yet, so the remembered pose must go or the next placing would
    // be skipped.
    placed_.reset();
    for (int i = 0; i < numOfTrajectoryPoints && i < static_cast<int>(trajectoryPoints.size()); ++i) {
        if (GameObject* dot = trajectoryPoints[static_cast<size_t>(i)].get()) {
            dot->setActive(false);
            game().destroy(*dot);
        }
    }
}

} // namespace pf
