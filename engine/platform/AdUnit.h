#pragma once
#include <cstdint>
#include <string>

#include "engine/platform/AdEvent.h"
#include "engine/platform/AdTypes.h"

namespace pf {

class AdSdk;

enum class AdKind { Banner, Interstitial, RewardedVideo };

enum class AdEventKind { Loaded, FailedToLoad, Opening, Started, Rewarded, Closed, LeftApplication };

/// What the ad SDK's worker hands to an ad object when one of its events is due.
struct AdEventData {
    AdEventKind kind = AdEventKind::Loaded;
    std::string message;
    Reward reward;
};

/// The part that banners, interstitials and the rewarded video share: their id on the SDK and the
/// events every kind reports. Events arrive on the SDK's worker thread (see AdEvent).
/// An ad object must not outlive the AdSdk it was made with.
class AdUnit {
public:
    virtual ~AdUnit();
    AdUnit(const AdUnit&) = delete;
    AdUnit& operator=(const AdUnit&) = delete;

    AdEvent<> onAdLoaded;
    /// With the ad network's error message.
    AdEvent<const std::string&> onAdFailedToLoad;
    AdEvent<> onAdOpening;
    AdEvent<> onAdClosed;
    AdEvent<> onAdLeavingApplication;

    [[nodiscard]] bool isLoaded() const;
    /// Which ad object this is in AdSdk::calls().
    [[nodiscard]] uint64_t unitNumber() const { return id_; }

protected:
    AdUnit(AdSdk& sdk, AdKind kind, std::string adUnitId);
    /// Stops every later event of this object; further calls on it do nothing. Every subclass calls it
    /// first thing in its destructor, so no handler runs on a half-destroyed object.
    void release(const char* op = nullptr);
    [[nodiscard]] bool released() const { return released_; }
    virtual void raise(const AdEventData& e);

    AdSdk& sdk_;
    uint64_t id_;

private:
    friend class AdSdk;
    bool released_ = false;
};

} // namespace pf
