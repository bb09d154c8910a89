/*
 * Keeps a body's authored values in def_ and forwards to the Box2D body while body_ is set.
 * Getters for pose and velocity prefer the live body and fall back to the object or def_. Settings
 * such as mass and drag are written to def_ first and then to the body, whereas velocities go to
 * just one of the two. Changes that need more than a Box2D setter, such as type, mass and queued
 * moves, are passed on to Physics2D.
 */
#include "engine/physics/Rigidbody2D.h"

#include <cmath>

#include <box2d/box2d.h>
#include <fmt/format.h>

#include "engine/Game.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/PhysicsPose.h"

namespace pf {

namespace {
b2Vec2 toB2(Vec2 v) {
    return {v.x, v.y};
}
Vec2 toVec(b2Vec2 v) {
    return {v.x, v.y};
}
} // namespace

Rigidbody2D::~Rigidbody2D() = default;

Physics2D* Rigidbody2D::physics() const {
    return attached() ? &game().physics() : nullptr;
}

void Rigidbody2D::onActiveChanged(bool) {
    if (Physics2D* p = physics()) p->bodyActiveChanged(*this);
}

void Rigidbody2D::onRemoved() {
    if (Physics2D* p = physics()) p->bodyRemoved(*this);
}

void Rigidbody2D::setBodyType(BodyType t) {
    if (def_.bodyType == t) return;
    def_.bodyType = t;
    // Clears the stored start values, so a body that is not in the world yet does not begin to
    // drift once it is kinematic.
    if (t == BodyType::Kinematic) {
        def_.velocity = {};
        def_.angularVelocity = 0;
    }
    if (body_) physics()->bodyTypeChanged(*this);
}

Vec2 Rigidbody2D::position() const {
    if (body_) return toVec(body_->GetPosition());
    return attached() ? gameObject().position().xy() : Vec2{};
}

std::optional<std::pair<Vec2, float>> Rigidbody2D::stepStart() const {
    Physics2D* p = physics();
    // A pose is usable only if it was taken at the latest step; one from an earlier step would
    // make the drawing interpolate from a stale place.
    if (!body_ || !p || stepFromStep_ == 0 || stepFromStep_ != p->stepCount()) return std::nullopt;
    // Moved by code since the step: the object is where the code put it.
    if (gameObject().transformSerial() != serial_) return std::nullopt;
    return std::make_pair(stepFrom_, stepFromAngle_);
}

float Rigidbody2D::rotation() const {
    if (body_) return body_->GetAngle() * kRad2Deg;
    return attached() ? objectAngle(gameObject()) : 0.0f;
}

void Rigidbody2D::setPosition(Vec2 p) {
    if (!attached()) return;
    // The object is written even without a body, so a teleport made before the body enters the
    // world is not lost.
    writeObjectPose(gameObject(), p, rotation());
    if (!body_) return;
    body_->SetTransform(toB2(p), body_->GetAngle());
    // SetTransform does not wake a sleeping body, which would otherwise hang at the new place
    // without falling.
    if (body_->GetType() != b2_staticBody) body_->SetAwake(true);
    writtenPosition_ = p;
    writtenAngle_ = body_->GetAngle() * kRad2Deg;
    // Read after the object has been written, so that this change counts as the body's own and a
    // later difference means other code moved the object.
    serial_ = gameObject().transformSerial();
}

void Rigidbody2D::setRotation(float degrees) {
    if (!attached()) return;
    // position() comes from the live body when there is one, so turning keeps the simulated place.
    writeObjectPose(gameObject(), position(), degrees);
    if (!body_) return;
    body_->SetTransform(body_->GetPosition(), degrees * kDeg2Rad);
    if (body_->GetType() != b2_staticBody) body_->SetAwake(true);
    writtenPosition_ = toVec(body_->GetPosition());
    writtenAngle_ = degrees;
    serial_ = gameObject().transformSerial();
}

Vec2 Rigidbody2D::worldCenterOfMass() const {
    return body_ ? toVec(body_->GetWorldCenter()) : position();
}

Vec2 Rigidbody2D::velocity() const {
    return body_ ? toVec(body_->GetLinearVelocity()) : def_.velocity;
}

void Rigidbody2D::setVelocity(Vec2 v) {
    if (!body_) {
        def_.velocity = v;
        return;
    }
    if (body_->GetType() == b2_staticBody) return;
    body_->SetLinearVelocity(toB2(v));
    // Drops the velocity saved for after a movePosition step, which would otherwise replace the
    // one just set.
    kinematicRestore_.reset();
}

float Rigidbody2D::angularVelocity() const {
    return body_ ? body_->GetAngularVelocity() * kRad2Deg : def_.angularVelocity;
}

void Rigidbody2D::setAngularVelocity(float d) {
    if (!body_) {
        def_.angularVelocity = d;
        return;
    }
    if (body_->GetType() == b2_staticBody) return;
    // Box2D works in radians per second, while def_ and the callers use degrees.
    body_->SetAngularVelocity(d * kDeg2Rad);
    kinematicRestoreSpin_.reset();
}

void Rigidbody2D::setMass(float kg) {
    // The negated comparison also rejects NaN; a refused value leaves the old mass in force.
    if (!(kg > 0) || !std::isfinite(kg)) return;
    def_.mass = kg;
    if (body_) physics()->bodyMassChanged(*this);
}

void Rigidbody2D::setGravityScale(float s) {
    def_.gravityScale = s;
    if (!body_) return;
    body_->SetGravityScale(s);
    // A sleeping body is not integrated, so it would not feel the new gravity until something else
    // woke it.
    if (body_->GetType() == b2_dynamicBody) body_->SetAwake(true);
}

void Rigidbody2D::setLinearDrag(float d) {
    def_.linearDrag = d;
    if (body_) body_->SetLinearDamping(d);
}

void Rigidbody2D::setAngularDrag(float d) {
    def_.angularDrag = d;
    if (body_) body_->SetAngularDamping(d);
}

void Rigidbody2D::setFixedRotation(bool f) {
    def_.fixedRotation = f;
    if (!body_) return;
    body_->SetFixedRotation(f);
    physics()->bodyMassChanged(*this); // Box2D recomputes the mass from the fixtures
}

void Rigidbody2D::setBullet(bool b) {
    def_.bullet = b;
    if (body_) body_->SetBullet(b);
}

void Rigidbody2D::addForce(Vec2 f) {
    // Without a dynamic body in the world the force is dropped, not stored for later.
    if (body_ && body_->GetType() == b2_dynamicBody) body_->ApplyForceToCenter(toB2(f), true);
}

void Rigidbody2D::addForceAtPosition(Vec2 f, Vec2 p) {
    if (body_ && body_->GetType() == b2_dynamicBody) body_->ApplyForce(toB2(f), toB2(p), true);
}

void Rigidbody2D::addImpulse(Vec2 impulse) {
    if (!body_) {
        // Before the body exists the impulse goes into the start velocity: 6 at mass 2 adds 3
        // units/s.
        if (def_.bodyType == BodyType::Dynamic) def_.velocity += impulse / def_.mass;
        return;
    }
    if (body_->GetType() == b2_dynamicBody) body_->ApplyLinearImpulseToCenter(toB2(impulse), true);
}

void Rigidbody2D::addImpulseAtPosition(Vec2 impulse, Vec2 p) {
    if (body_ && body_->GetType() == b2_dynamicBody) body_->ApplyLinearImpulse(toB2(impulse), toB2(p), true);
}

void Rigidbody2D::addTorque(float torque) {
    if (body_ && body_->GetType() == b2_dynamicBody) body_->ApplyTorque(torque, true);
}

void Rigidbody2D::movePosition(Vec2 target) {
    // Only records the target and queues the body. A second call before the step replaces the
    // first, and a rotation target is held separately, so both can be pending together.
    moveTarget_ = target;
    if (Physics2D* p = physics()) p->bodyMoveQueued(*this);
}

void Rigidbody2D::moveRotation(float degrees) {
    rotateTarget_ = degrees;
    if (Physics2D* p = physics()) p->bodyMoveQueued(*this);
}

void Rigidbody2D::sleep() {
    if (body_) body_->SetAwake(false);
}

void Rigidbody2D::wakeUp() {
    if (body_) body_->SetAwake(true);
}

bool Rigidbody2D::isAwake() const {
    return body_ && body_->IsAwake();
}
bool Rigidbody2D::simulated() const {
    return body_ && body_->IsEnabled();
}

std::string Rigidbody2D::validate() const {
    const auto& d = def_;
    if (!(d.mass > 0)) return fmt::format("mass must be above 0, got {}", d.mass);
    if (d.linearDrag < 0) return fmt::format("linearDrag must not be negative, got {}", d.linearDrag);
    if (d.angularDrag < 0) return fmt::format("angularDrag must not be negative, got {}", d.angularDrag);
    // Catches what the comparisons above let through: an infinite mass is above 0, and a NaN drag
    // is not below 0.
    for (float v :
         {d.mass, d.gravityScale, d.linearDrag, d.angularDrag, d.velocity.x, d.velocity.y, d.angularVelocity})
        if (!std::isfinite(v)) return "values must be finite numbers";
    return {};
}

} // namespace pf
