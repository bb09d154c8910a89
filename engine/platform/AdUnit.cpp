/*
 * Registers an ad object with the SDK, unregisters it once, and turns the SDK's event data into
 * calls on the matching public event.
 */
#include "engine/platform/AdUnit.h"

#include "engine/platform/AdSdk.h"

namespace pf {

AdUnit::AdUnit(AdSdk& sdk, AdKind kind, std::string adUnitId) : sdk_(sdk), id_(0) {
    // Indexed by AdKind, so the order must follow that enum; the rewarded video passes no
    // operation name.
    static constexpr const char* kCreateOps[] = {"BannerView", "InterstitialAd", nullptr};
    id_ = sdk_.registerUnit(*this, kind, adUnitId, kCreateOps[static_cast<int>(kind)]);
}

AdUnit::~AdUnit() { release(); }

void AdUnit::release(const char* op) {
    // An explicit release followed by the destructors' own calls unregisters the id only once.
    if (released_) return;
    released_ = true;
    sdk_.unregisterUnit(id_, op);
}

bool AdUnit::isLoaded() const { return !released_ && sdk_.isLoaded(id_); }

void AdUnit::raise(const AdEventData& e) {
    switch (e.kind) {
    case AdEventKind::Loaded: onAdLoaded.raise(); break;
    case AdEventKind::FailedToLoad: onAdFailedToLoad.raise(e.message); break;
    case AdEventKind::Opening: onAdOpening.raise(); break;
    case AdEventKind::Closed: onAdClosed.raise(); break;
    case AdEventKind::LeftApplication: onAdLeavingApplication.raise(); break;
    case AdEventKind::Started:
    case AdEventKind::Rewarded: break;
    }
}

} // namespace pf
