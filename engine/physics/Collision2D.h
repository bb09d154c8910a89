#pragma once
#include <span>

#include "engine/Math.h"

namespace pf {

class Collider2D;
class GameObject;
class Rigidbody2D;

/// What a collision notice tells one side about the other. The pointers are valid for the duration of
/// the notice (the engine checks both colliders are alive before it calls).
struct Collision2D {
    Collider2D* collider = nullptr;        ///< the other collider
    Collider2D* otherCollider = nullptr;   ///< this side's collider
    GameObject* gameObject = nullptr;      ///< the other collider's object
    Rigidbody2D* rigidbody = nullptr;      ///< the other collider's body; null for a collider without one
    Rigidbody2D* otherRigidbody = nullptr; ///< this side's body; null for a collider without one
    /// Velocity of the other body relative to this one (other minus this), units/s, taken when the
    /// contact began; the same value in every stay notice of that contact.
    Vec2 relativeVelocity;
    /// Contact points in world coordinates, as of the step of the notice; valid during the notice.
    std::span<const Vec2> contacts;
    /// Unit normal pointing from the other collider towards this one.
    Vec2 normal;
};

} // namespace pf
