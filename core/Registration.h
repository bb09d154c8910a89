#pragma once

namespace pf {
class Registry;
/// Level play: level state, slingshot ball, trajectory preview, pins and holders.
void registerCoreBehaviours(Registry& r);
} // namespace pf
