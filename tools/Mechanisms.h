#pragma once
#include <string>

#include "tools/LevelBuilder.h"

namespace pf {

/// Whether a mechanism brings pins of its own (a cannon's room, a lift under hanging pins, a platform
/// that drops, a box only a teleport reaches…) rather than guarding or bending the way to pins that
/// are already placed (a bomb, a laser, a gate with its switch, a door, a spinner, a magnet, a bouncer).
bool bringsPins(const std::string& mechanism);

/// Whether the mechanism wants the slingshot at its usual low place (it builds a roof over it or needs
/// the ball to come in low).
bool wantsLowSlingshot(const std::string& mechanism);

/// Adds a mechanism to the level, set the way the teaching levels set it, moved and varied by the
/// builder's dice. A mechanism that guards works on `b.groups[target]`. Returns false when there is no
/// room for it.
bool addMechanism(LevelBuilder& b, const std::string& mechanism, int target, int pins);

} // namespace pf
