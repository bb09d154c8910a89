#pragma once

namespace pf {
class Registry;
/// Level flow and screens: HUD, level selection, loading scene, main menu, persistent objects.
void registerFlowBehaviours(Registry& r);
} // namespace pf
