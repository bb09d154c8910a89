#pragma once
#include <string>

#include "engine/platform/AdRequest.h"
#include "engine/platform/AdUnit.h"

namespace pf {

/// A full-screen ad slot. Loads once and plays once: after show() it is no longer loaded.
/// Destroying it stops its events but leaves a card it put up on screen until the player closes it.
class InterstitialAd : public AdUnit {
public:
    InterstitialAd(AdSdk& sdk, std::string adUnitId);
    ~InterstitialAd() override;

    void load(const AdRequest& request);
    /// Does nothing unless loaded.
    void show();
    void destroy();
};

} // namespace pf
