/*
 * Ties text names to the members of the level behaviours, as fields for values and as ops for
 * methods that can be called. Members that start looks up or that only track the run of play are
 * mostly left out and keep their class defaults until the code sets them. The name and the member
 * pointer are independent, so renaming a member in C++ leaves its registered name unchanged.
 */
#include "core/Registration.h"

#include "core/BallSpriteRandom.h"
#include "core/GameManagerNew.h"
#include "core/PinHolder.h"
#include "core/Pins.h"
#include "core/PlayerController1New.h"
#include "core/RandomPin.h"
#include "core/TrajectoryNew2.h"
#include "engine/FieldCodecs.h"
#include "engine/anim/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/physics/HingeJoint2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/physics/SpringJoint2D.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/TrailRenderer.h"
#include "flow/ButtonCanvas.h"

namespace pf {

void registerCoreBehaviours(Registry& r) {
    // timer, stop, gameOver, won and lost are run state and not listed. noOfPins is listed, but
    // pins add themselves on top of it: a value of 1 with 4 pins gives 5, and the level could not
    // be cleared by knocking those 4.
    r.add<GameManagerNew>("GameManagerNew")
        .field("popupDelay", &GameManagerNew::popupDelay)
        .field("noOfBalls", &GameManagerNew::noOfBalls)
        .field("noOfPins", &GameManagerNew::noOfPins)
        .field("confetti", &GameManagerNew::confetti)
        .field("mainMenu", &GameManagerNew::mainMenu)
        .field("settleTime", &GameManagerNew::settleTime)
        .op("CheckStatus", &GameManagerNew::CheckStatus)
        .op("AddPins", &GameManagerNew::AddPins)
        .op("MinusPins", &GameManagerNew::MinusPins);

    // The component links, midPos and initialPos are missing here because start fills them in.
    r.add<PlayerController1New>("PlayerController1New")
        .field("ball", &PlayerController1New::ball)
        .field("maxStretch", &PlayerController1New::maxStretch)
        .field("minStretch", &PlayerController1New::minStretch)
        .field("releaseTime", &PlayerController1New::releaseTime)
        .field("minVelocity", &PlayerController1New::minVelocity)
        .field("ballCheckDelay", &PlayerController1New::ballCheckDelay)
        .field("startingWidth", &PlayerController1New::startingWidth)
        .field("endingWidth", &PlayerController1New::endingWidth)
        .field("lr1", &PlayerController1New::lr1)
        .field("lr2", &PlayerController1New::lr2)
        .field("patch", &PlayerController1New::patch)
        .field("stretch", &PlayerController1New::stretch)
        .field("release", &PlayerController1New::release)
        .field("maxWatchTime", &PlayerController1New::maxWatchTime);

    // This maxStretch is separate from the ball's. With 1.5 there and 1 here, the ball could be
    // drawn out to 1.5 while the shot gained no more power beyond 1.
    r.add<TrajectoryNew2>("TrajectoryNew2")
        .field("maxStretch", &TrajectoryNew2::maxStretch)
        .field("TrajectoryPointTemplate", &TrajectoryNew2::TrajectoryPointTemplate)
        .field("power", &TrajectoryNew2::power)
        .field("numOfTrajectoryPoints", &TrajectoryNew2::numOfTrajectoryPoints)
        .field("endAlpha", &TrajectoryNew2::endAlpha)
        .field("endScale", &TrajectoryNew2::endScale)
        .op("InstantiateTrajectoryPoints", &TrajectoryNew2::InstantiateTrajectoryPoints);

    // teleportA is absent because start takes it from the pin's own position. hitColor is absent
    // too, so it keeps the red that Pins::update tests for.
    r.add<Pins>("Pins")
        .field("minForce", &Pins::minForce)
        .field("particles", &Pins::particles)
        .field("hinged", &Pins::hinged)
        .field("chained", &Pins::chained)
        .field("teleport", &Pins::teleport)
        .field("movingPlatform", &Pins::movingPlatform)
        .field("teleportB", &Pins::teleportB)
        .field("teleportInterval", &Pins::teleportInterval)
        .field("teleportParticles", &Pins::teleportParticles)
        .field("fadeAfter", &Pins::fadeAfter)
        .op("ColorChange", &Pins::ColorChange)
        .op("ColorChangeHingedParent", &Pins::ColorChangeHingedParent)
        .op("Teleport", &Pins::Teleport)
        .op("ParentMoving", &Pins::ParentMoving);

    // The audio source is found among the children at start, so only the particles are given here.
    r.add<PinHolder>("PinHolder")
        .field("particles", &PinHolder::particles)
        .field("minVelocity", &PinHolder::minVelocity)
        .field("moving", &PinHolder::moving)
        .field("circular", &PinHolder::circular)
        .op("Movement", &PinHolder::Movement);

    // Both lists need at least one picture, or start throws.
    r.add<RandomPin>("RandomPin").field("tins", &RandomPin::tins);
    r.add<BallSpriteRandom>("BallSpriteRandom").field("balls", &BallSpriteRandom::balls);
}

} // namespace pf
