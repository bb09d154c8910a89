#pragma once
#include <cstdint>
#include <optional>
#include <string>

#include "engine/platform/AdRequest.h"

namespace pf {

/// One call the game made into the ad SDK, kept in order so tests can check what was asked and when.
struct AdCall {
    /// "initialize", "BannerView", "BannerView.load", "BannerView.show", "BannerView.hide",
    /// "BannerView.destroy", "InterstitialAd", "InterstitialAd.load", "InterstitialAd.show",
    /// "InterstitialAd.destroy", "RewardBasedVideoAd.load", "RewardBasedVideoAd.show".
    std::string op;
    /// Which ad object (0 for initialize); a new banner or interstitial gets a new number.
    uint64_t unit = 0;
    /// The ad-unit id (the app id for initialize).
    std::string id;
    std::optional<AdRequest> request;
};

} // namespace pf
