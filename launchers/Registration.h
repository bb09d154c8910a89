#pragma once

namespace pf {

class Registry;

/// The other launchers (earlier slingshot, drag-to-throw, swipe kick) and the bonus scenes' parts.
void registerLauncherBehaviours(Registry& r);

} // namespace pf
