/*
 * Binds string names to the mechanism classes, with keys for member fields and for methods that
 * can be reached by name. registerMechanismBehaviours() is the entry point, and it passes the
 * caller's Registry through four file-local helpers grouped by kind. The strings are separate from
 * the C++ identifiers, so renaming a member in code does not change its key. Some state that a
 * class works out for itself, such as MovingSpeed's end points, has no key.
 */
#include "mechanisms/Registration.h"

#include "engine/FieldCodecs.h"
#include "engine/physics/DistanceJoint2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "mechanisms/Bomb.h"
#include "mechanisms/Bounce.h"
#include "mechanisms/Bubble.h"
#include "mechanisms/ButtonLvl4.h"
#include "mechanisms/Cannon.h"
#include "mechanisms/CircularMotion.h"
#include "mechanisms/DestroyAfterPlay.h"
#include "mechanisms/DestroyParticle.h"
#include "mechanisms/DestroySelf.h"
#include "mechanisms/DistanceJoint2Points.h"
#include "mechanisms/DistanceJointLineRender.h"
#include "mechanisms/ExplosionDestroy.h"
#include "mechanisms/Flipper.h"
#include "mechanisms/Laser.h"
#include "mechanisms/LaserCollision.h"
#include "mechanisms/LineRenderScript.h"
#include "mechanisms/MagnetSpriteChange.h"
#include "mechanisms/MovingPlatform.h"
#include "mechanisms/MovingPlatform1.h"
#include "mechanisms/MovingSpeed.h"
#include "mechanisms/NewBehaviourScript.h"
#include "mechanisms/OutsideDestroy.h"
#include "mechanisms/RotateScript.h"
#include "mechanisms/TanMov.h"
#include "mechanisms/TanMovement.h"
#include "mechanisms/Teleport.h"
#include "mechanisms/TeleportCollision.h"
#include "mechanisms/TriangleRotator.h"
#include "mechanisms/TrignometricMovement.h"
#include "mechanisms/TrignometricRotation.h"
#include "mechanisms/TrignometricScale.h"

namespace pf {

namespace {

void registerHazards(Registry& r) {
    r.add<Bomb>("Bomb")
        .field("particles", &Bomb::particles)
        .field("minVelocity", &Bomb::minVelocity)
        .field("throughRelativeVelocity", &Bomb::throughRelativeVelocity);
    r.add<Bubble>("Bubble").field("bubbleIn", &Bubble::bubbleIn).field("bubbleBurst", &Bubble::bubbleBurst);
    // No field for aS: start() fills it from the object's own AudioSource.
    r.add<OutsideDestroy>("OutsideDestroy");

    // Besides its fields, Cannon exposes the method Shoot under a string name through op().
    r.add<Cannon>("Cannon")
        .field("cannon", &Cannon::cannon)
        .field("ball", &Cannon::ball)
        .field("spawnPoint", &Cannon::spawnPoint)
        .field("interval", &Cannon::interval)
        .field("power", &Cannon::power)
        .field("left", &Cannon::left)
        .field("right", &Cannon::right)
        .op("Shoot", &Cannon::Shoot);
    r.add<Laser>("Laser")
        .field("laser", &Laser::laser)
        .field("onOffDelay", &Laser::onOffDelay)
        .field("startAfter", &Laser::startAfter)
        .field("onOff", &Laser::onOff)
        .op("LaserOnOff", &Laser::LaserOnOff);
    r.add<LaserCollision>("LaserCollision");
    // The particles list needs at least two items, because start() reads items 0 and 1 with at().
    r.add<MagnetSpriteChange>("MagnetSpriteChange")
        .field("on", &MagnetSpriteChange::on)
        .field("off", &MagnetSpriteChange::off)
        .field("particles", &MagnetSpriteChange::particles);

    // A and B here are references to the two end objects. TeleportCollision below uses the same
    // two keys for plain flags.
    r.add<Teleport>("Teleport")
        .field("A", &Teleport::A)
        .field("B", &Teleport::B)
        .field("disabledTime", &Teleport::disabledTime);
    // Set one flag per end: A sends the ball from A to B, B sends it back. If both are set, A
    // wins.
    r.add<TeleportCollision>("TeleportCollision")
        .field("A", &TeleportCollision::A)
        .field("B", &TeleportCollision::B);
}

void registerSwitchesAndBumpers(Registry& r) {
    r.add<ButtonLvl4>("ButtonLvl4")
        .field("off", &ButtonLvl4::off)
        .field("target", &ButtonLvl4::target)
        .field("animStart", &ButtonLvl4::animStart)
        .field("objDisappear", &ButtonLvl4::objDisappear)
        .field("animStop", &ButtonLvl4::animStop)
        .field("cannonStart", &ButtonLvl4::cannonStart)
        .field("fanStart", &ButtonLvl4::fanStart)
        .field("fanStop", &ButtonLvl4::fanStop)
        .field("objAppear", &ButtonLvl4::objAppear);
    r.add<Flipper>("Flipper").field("flipper", &Flipper::flipper).field("power", &Flipper::power);
    // Only the delay can be set; the clip name is fixed in MovingPlatform.cpp.
    r.add<MovingPlatform>("MovingPlatform").field("startAfter", &MovingPlatform::startAfter);
    r.add<Bounce>("Bounce").field("magnitude", &Bounce::magnitude);
}

void registerMovers(Registry& r) {
    r.add<CircularMotion>("CircularMotion")
        .field("speed", &CircularMotion::speed)
        .field("width", &CircularMotion::width)
        .field("height", &CircularMotion::height)
        .field("delaytimer", &CircularMotion::delaytimer);
    // The key has a capital S and counts degrees per frame, while TriangleRotator's lower-case
    // speed counts degrees per second. At 60 frames per second, Speed 1 turns as fast as speed 60.
    r.add<RotateScript>("RotateScript").field("Speed", &RotateScript::Speed);
    r.add<TriangleRotator>("TriangleRotator").field("speed", &TriangleRotator::speed);
    // startPosition and Moveposition have no keys: start() reads the first from the object, and
    // update() rewrites the second each frame.
    r.add<TrignometricMovement>("TrignometricMovement")
        .field("Distance", &TrignometricMovement::Distance)
        .field("MovementFrequency", &TrignometricMovement::MovementFrequency)
        .field("circular", &TrignometricMovement::circular);
    r.add<TrignometricRotation>("TrignometricRotation")
        .field("AngleLimit", &TrignometricRotation::AngleLimit)
        .field("RotationFrequency", &TrignometricRotation::RotationFrequency);
    // The saved starting scale, held in StartRotation, has no key because start() overwrites it.
    r.add<TrignometricScale>("TrignometricScale")
        .field("ScaleLimit", &TrignometricScale::ScaleLimit)
        .field("ScaleFrequency", &TrignometricScale::ScaleFrequency);
    r.add<TanMov>("TanMov")
        .field("Distance", &TanMov::Distance)
        .field("MovementFrequency", &TanMov::MovementFrequency);
    // The second template argument names the base class. The member pointers refer to fields
    // inherited from TanMov, and the keys are listed again for this name.
    r.add<TanMovement, TanMov>("TanMovement")
        .field("Distance", &TanMovement::Distance)
        .field("MovementFrequency", &TanMovement::MovementFrequency);
    // currentState decides the first move: empty or "Moving to Position 1" sends the object to
    // position2 first, and "Moving to Position 2" sends it to position1. Any other text matches
    // neither branch, so newPosition stays as it was set.
    r.add<MovingPlatform1>("MovingPlatform1")
        .field("movingPlatforms", &MovingPlatform1::movingPlatforms)
        .field("position1", &MovingPlatform1::position1)
        .field("position2", &MovingPlatform1::position2)
        .field("newPosition", &MovingPlatform1::newPosition)
        .field("currentState", &MovingPlatform1::currentState)
        .field("smooth", &MovingPlatform1::smooth)
        .field("resetTime", &MovingPlatform1::resetTime)
        .op("ChangeTarget", &MovingPlatform1::ChangeTarget);
    // movPos is an offset from the starting position, not a destination: a lift starting at (2, 1,
    // 0) with movPos (0, 3, 0) tops out at (2, 4, 0). The speeds and the force are whole numbers.
    r.add<MovingSpeed>("MovingSpeed")
        .field("movPos", &MovingSpeed::movPos)
        .field("upSpeed", &MovingSpeed::upSpeed)
        .field("downSpeed", &MovingSpeed::downSpeed)
        .field("force", &MovingSpeed::force);
}

void registerRopesAndEffects(Registry& r) {
    r.add<DistanceJoint2Points>("DistanceJoint2Points")
        .field("Knob", &DistanceJoint2Points::Knob)
        .field("mat", &DistanceJoint2Points::mat);
    r.add<DistanceJointLineRender>("DistanceJointLineRender")
        .field("Knob", &DistanceJointLineRender::Knob)
        .field("mat", &DistanceJointLineRender::mat);
    // mat is a Color despite its name. The line and the hinge have no keys here.
    r.add<LineRenderScript>("LineRenderScript")
        .field("Knob", &LineRenderScript::Knob)
        .field("mat", &LineRenderScript::mat);
    // The key is spelled liftime, like the member, and data must match that spelling.
    r.add<DestroySelf>("DestroySelf").field("liftime", &DestroySelf::liftime);
    r.add<ExplosionDestroy>("ExplosionDestroy");
    r.add<DestroyParticle>("DestroyParticle");
    r.add<DestroyAfterPlay>("DestroyAfterPlay").op("Des", &DestroyAfterPlay::Des);
    // The class adds nothing to Behaviour; this entry gives its name a type to resolve to.
    r.add<NewBehaviourScript>("NewBehaviourScript");
}

} // namespace

// The helpers sit in an unnamed namespace, so a new group has to be called from here to take
// effect.
void registerMechanismBehaviours(Registry& r) {
    registerHazards(r);
    registerSwitchesAndBumpers(r);
    registerMovers(r);
    registerRopesAndEffects(r);
}

} // namespace pf
