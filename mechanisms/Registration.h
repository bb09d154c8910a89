#pragma once

namespace pf {
class Registry;
/// Level mechanisms: hazards, switches, movers, ropes and effects.
void registerMechanismBehaviours(Registry& r);
} // namespace pf
