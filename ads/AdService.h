#pragma once
#include <memory>
#include <string>

#include "engine/Behaviour.h"
#include "engine/platform/AdRequest.h"
#include "engine/platform/BannerView.h"
#include "engine/platform/InterstitialAd.h"

namespace pf {

class Log;
class RewardBasedVideoAd;

/// The one behaviour that talks to the ad SDK: keeps a banner, an interstitial and the SDK's shared
/// rewarded video loaded, shows them when asked, and logs every ad event. The first service to start
/// becomes the game's single instance (Game::instance<AdService>()) and survives scene loads.
///
/// The event handlers run on the SDK's worker thread: each writes one whole log line and touches no
/// game state. They hold only the log, so the ones a short-lived second service leaves on the shared
/// rewarded video stay harmless after that service is gone.
class AdService : public Behaviour {
public:
    std::unique_ptr<BannerView> bannerView;
    std::unique_ptr<InterstitialAd> interstitial;
    RewardBasedVideoAd* rewardBasedVideo = nullptr;
    // Ad-unit identifiers; left empty they come from the ad settings (ads.json or the built-in ones).
    std::string androidBannerID;
    std::string androidIntersititialID;
    std::string androidRewardedAdID;
    std::string iOSBannerID;
    std::string iOSIntersititialID;
    std::string iOSRewardedAdID;

    ~AdService() override;

    void start() override;
    void onDestroy() override;

    /// Shows the interstitial if one has loaded; always starts loading a fresh one.
    void ShowInterstitial();
    void showBanner();
    void hideBanner();
    /// Shows the rewarded video if one has loaded; always starts loading the next. The number is unused.
    void ShowRewardBasedVideo(int);
    /// The same, for UI bindings, which pass text.
    void ShowRewardBasedVideoBound(const std::string& arg);

    void RequestBanner();
    void RequestInterstitial();
    void RequestRewardBasedVideo();
    [[nodiscard]] AdRequest CreateAdRequest() const;

    // Banner events.
    static void HandleAdLoaded(Log& log);
    static void HandleAdFailedToLoad(Log& log, const std::string& message);
    static void HandleAdOpened(Log& log);
    static void HandleAdClosed(Log& log);
    static void HandleAdLeftApplication(Log& log);
    // Interstitial events.
    static void HandleInterstitialLoaded(Log& log);
    static void HandleInterstitialFailedToLoad(Log& log, const std::string& message);
    static void HandleInterstitialOpened(Log& log);
    static void HandleInterstitialClosed(Log& log);
    static void HandleInterstitialLeftApplication(Log& log);
    // Rewarded-video events.
    static void HandleRewardBasedVideoLoaded(Log& log);
    static void HandleRewardBasedVideoFailedToLoad(Log& log, const std::string& message);
    static void HandleRewardBasedVideoOpened(Log& log);
    static void HandleRewardBasedVideoStarted(Log& log);
    static void HandleRewardBasedVideoRewarded(Log& log, double amount, const std::string& type);
    static void HandleRewardBasedVideoClosed(Log& log);
    static void HandleRewardBasedVideoLeftApplication(Log& log);

private:
    void fillDefaultIds();
    void releaseAds();
};

} // namespace pf
