#pragma once
#include <string>

#include "engine/platform/AdRequest.h"
#include "engine/platform/AdUnit.h"

namespace pf {

/// The SDK's single rewarded-video object (AdSdk::rewardBasedVideo()); it lives as long as the SDK,
/// so handlers added to it stay for the whole run. Plays once per load, like an interstitial.
class RewardBasedVideoAd : public AdUnit {
public:
    ~RewardBasedVideoAd() override;

    AdEvent<> onAdStarted;
    AdEvent<const Reward&> onAdRewarded;

    /// Each load may name another ad unit; a load still pending is superseded.
    void load(const AdRequest& request, const std::string& adUnitId);
    /// Does nothing unless loaded.
    void show();

protected:
    void raise(const AdEventData& e) override;

private:
    friend class AdSdk;
    explicit RewardBasedVideoAd(AdSdk& sdk);
};

} // namespace pf
