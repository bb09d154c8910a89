/*
 * Passes a full-screen ad slot's loading and showing on to the shared ad SDK under the unit's id,
 * and goes quiet once the slot has been released.
 */
#include "engine/platform/InterstitialAd.h"

#include "engine/platform/AdSdk.h"

namespace pf {

InterstitialAd::InterstitialAd(AdSdk& sdk, std::string adUnitId)
    : AdUnit(sdk, AdKind::Interstitial, std::move(adUnitId)) {}

InterstitialAd::~InterstitialAd() { release(); }

void InterstitialAd::load(const AdRequest& request) {
    if (!released()) sdk_.load(id_, request, nullptr, "InterstitialAd.load");
}

void InterstitialAd::show() {
    if (!released()) sdk_.show(id_, "InterstitialAd.show");
}

void InterstitialAd::destroy() {
    release("InterstitialAd.destroy");
}

} // namespace pf
