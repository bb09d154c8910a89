/*
 * Holds a joint's settings and passes changes on to Physics2D, which makes and destroys the Box2D
 * joint. The setters here drop a live joint, to be remade at a later step with the new values.
 */
#include "engine/physics/Joint2D.h"

#include <cmath>

#include <box2d/box2d.h>

#include "engine/Game.h"
#include "engine/physics/Physics2D.h"

namespace pf {

Joint2D::~Joint2D() = default;

Physics2D* Joint2D::physics() const {
    return attached() ? &game().physics() : nullptr;
}

void Joint2D::onActiveChanged(bool) {
    if (Physics2D* p = physics()) p->jointActiveChanged(*this);
}

void Joint2D::onRemoved() {
    if (Physics2D* p = physics()) p->jointRemoved(*this);
}

void Joint2D::rebuild() {
    if (Physics2D* p = physics()) p->jointChanged(*this);
}

Rigidbody2D* Joint2D::attachedRigidbody() const {
    if (!attached()) return nullptr;
    for (auto* rb : gameObject().getComponents<Rigidbody2D>())
        if (!rb->removed()) return rb;
    return nullptr;
}

void Joint2D::setConnectedBody(Rigidbody2D* b) {
    connectedBody_ = b;
    // The new body needs its own automatic anchor and distance, so first-entry configuration runs
    // again.
    configured_ = false;
    rebuild();
}

void Joint2D::setAnchor(Vec2 a) {
    anchor_ = a;
    rebuild();
}

Vec2 Joint2D::connectedAnchor() const {
    // Until the first entry an automatic anchor is worked out from the current pose on each call
    // and not stored.
    if (configured_ || !autoConfigureConnectedAnchor_ || !attached()) return connectedAnchor_;
    Vec2 w = anchorWorld();
    Rigidbody2D* other = connectedBody_.get();
    return other ? other->gameObject().inverseTransformPoint(Vec3(w)).xy() : w;
}

void Joint2D::setConnectedAnchor(Vec2 a) {
    connectedAnchor_ = a;
    // An explicit anchor must not be overwritten at the first entry.
    autoConfigureConnectedAnchor_ = false;
    rebuild();
}

void Joint2D::setEnableCollision(bool e) {
    enableCollision_ = e;
    rebuild();
}

Vec2 Joint2D::anchorWorld() const {
    if (!attached()) return anchor_;
    return gameObject().transformPoint(Vec3(anchor_)).xy();
}

Vec2 Joint2D::connectedAnchorWorld() const {
    Vec2 a = connectedAnchor();
    Rigidbody2D* other = connectedBody_.get();
    if (other && other->attached()) return other->gameObject().transformPoint(Vec3(a)).xy();
    return a;
}

Vec2 Joint2D::reactionForce() const {
    if (!joint_) return {};
    Physics2D* p = physics();
    // Box2D keeps impulses and multiplies them by the inverse step: an impulse of 0.5 over 0.02 s
    // reads as 25 N.
    b2Vec2 f = joint_->GetReactionForce(1.0f / (p ? p->lastStep() : 1.0f / 60.0f));
    return {f.x, f.y};
}

std::string Joint2D::validate() const {
    for (float v : {anchor_.x, anchor_.y, connectedAnchor_.x, connectedAnchor_.y})
        if (!std::isfinite(v)) return "anchors must be finite numbers";
    return {};
}

} // namespace pf
