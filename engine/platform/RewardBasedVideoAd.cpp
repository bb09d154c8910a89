/*
 * Plays rewarded videos through the SDK's ad calls, with the ad unit named at each load instead of
 * at construction.
 */
#include "engine/platform/RewardBasedVideoAd.h"

#include "engine/platform/AdSdk.h"

namespace pf {

RewardBasedVideoAd::RewardBasedVideoAd(AdSdk& sdk) : AdUnit(sdk, AdKind::RewardedVideo, "") {}

RewardBasedVideoAd::~RewardBasedVideoAd() { release(); }

void RewardBasedVideoAd::load(const AdRequest& request, const std::string& adUnitId) {
    sdk_.load(id_, request, &adUnitId, "RewardBasedVideoAd.load");
}

void RewardBasedVideoAd::show() { sdk_.show(id_, "RewardBasedVideoAd.show"); }

// Handles the two event kinds special to rewarded video; the rest go to the base class.
void RewardBasedVideoAd::raise(const AdEventData& e) {
    if (e.kind == AdEventKind::Started) onAdStarted.raise();
    else if (e.kind == AdEventKind::Rewarded) onAdRewarded.raise(e.reward);
    else AdUnit::raise(e);
}

} // namespace pf
