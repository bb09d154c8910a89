#pragma once

namespace pf {
class Registry;
/// Registers the animation component (Animator) with its fields and operations.
void registerAnimationTypes(Registry& r);
} // namespace pf
