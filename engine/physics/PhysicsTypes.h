#pragma once

namespace pf {
class Registry;
/// Registers the bodies, colliders, joints, force zones and the 3D body with their authored fields.
void registerPhysicsTypes(Registry& r);
} // namespace pf
