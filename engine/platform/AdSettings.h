#pragma once
#include <string>

namespace pf {

/// The app and ad-unit identifiers, and how the ad SDK stand-in behaves. The defaults are the ad
/// network's published test identifiers, which serve test ads only; `<data dir>/ads.json` may override
/// any of them with the member names below as keys.
struct AdSettings {
    std::string appId = "ca-app-pub-3940256099942544~3347511713";
    std::string androidBannerId = "ca-app-pub-3940256099942544/6300978111";
    std::string androidInterstitialId = "ca-app-pub-3940256099942544/1033173712";
    std::string androidRewardedId = "ca-app-pub-3940256099942544/5224354917";
    std::string iosBannerId = "ca-app-pub-3940256099942544/2934735716";
    std::string iosInterstitialId = "ca-app-pub-3940256099942544/4411468910";
    std::string iosRewardedId = "ca-app-pub-3940256099942544/1712485313";
    /// Added to every request beside the simulator marker (32 hex digits).
    std::string testDeviceId = "5D1C4A8E9F0B3C2D7E6A1B4C8D9E0F12";

    // The stand-in's own behaviour.
    /// Seconds (of unscaled game time) from a load call to its loaded or failed event.
    double loadDelaySeconds = 1.0;
    /// Every load fails with failureMessage.
    bool failLoads = false;
    std::string failureMessage = "No fill";
    std::string rewardType = "coins";
    double rewardAmount = 1;
    /// How long a rewarded video must stay on screen before closing it grants the reward.
    double rewardedVideoSeconds = 0;

    // Fill, as a network with a frequency cap decides it (a load without fill fails with "No fill").
    /// Off: no load of any kind fills (`--no-ads`).
    bool fill = true;
    /// No interstitial fills this many seconds into a run...
    double interstitialGraceSeconds = 120;
    /// ...nor while this saved setting reads 0 (the game writes 1 under "1" when level 1 is won; "" for
    /// no such condition)...
    std::string interstitialAfterSavedKey = "1";
    /// ...nor sooner than this after the last one went up.
    double interstitialSpacingSeconds = 180;

    /// Overrides from a JSON file; a missing file changes nothing. Returns "" or what is wrong with the
    /// file (naming it and the key), in which case no setting changes.
    [[nodiscard]] std::string loadFile(const std::string& path);
};

} // namespace pf
