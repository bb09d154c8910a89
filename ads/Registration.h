#pragma once

namespace pf {
class Registry;
/// Ads: the ad placement service, the banner switch, the rewarded-ad hook and the flip mode's offer manager.
void registerAdBehaviours(Registry& r);
} // namespace pf
