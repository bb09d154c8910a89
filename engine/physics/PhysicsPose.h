#pragma once
// Reading and writing the 2D pose of an object, and the frame a collider's shapes are made in.
#include "engine/GameObject.h"
#include "engine/physics/Collider2D.h"

namespace pf {

/// The object's world angle about z, degrees.
[[nodiscard]] float objectAngle(const GameObject& o);
/// Puts the object at a world position and angle (keeping its z and its x/y turns); writes nothing that
/// is already there, so resting bodies leave their objects' transform serials alone.
void writeObjectPose(GameObject& o, Vec2 position, float angleDegrees);
/// Where points of `colliderObject` land in the frame of a body on `bodyObject` (no scale in that frame).
[[nodiscard]] Collider2D::ShapeFrame shapeFrame(const GameObject& colliderObject,
                                                const GameObject& bodyObject);

} // namespace pf
