/*
 * Runs a banner, an interstitial and a rewarded video through the ad SDK. start() fills in missing
 * ad-unit ids, initialises the SDK, attaches logging handlers and begins the first loads; after
 * that the two full-screen Show methods display an ad that has loaded and request another either
 * way. The banner and the interstitial are owned here and rebuilt by their Request methods, while
 * the rewarded video is borrowed from the SDK and loaded again in place. Loads take their request
 * from CreateAdRequest(), and ad events end as log lines.
 */
#include "ads/AdService.h"

#include <fmt/format.h>

#include "engine/Game.h"
#include "engine/platform/AdSdk.h"
#include "engine/platform/BannerView.h"
#include "engine/platform/InterstitialAd.h"
#include "engine/platform/RewardBasedVideoAd.h"

namespace pf {

// Covers a service deleted without onDestroy(). After onDestroy() both pointers are already null,
// so nothing is left to do.
AdService::~AdService() { releaseAds(); }

// An id already set on the component wins: "abc" stays "abc", while an empty one takes the value
// from the settings. This has to run before the first Request call, which reads the ids.
void AdService::fillDefaultIds() {
    const AdSettings s = game().ads().settings();
    auto fill = [](std::string& field, const std::string& fallback) {
        if (field.empty()) field = fallback;
    };
    fill(androidBannerID, s.androidBannerId);
    fill(androidIntersititialID, s.androidInterstitialId);
    fill(androidRewardedAdID, s.androidRewardedId);
    fill(iOSBannerID, s.iosBannerId);
    fill(iOSIntersititialID, s.iosInterstitialId);
    fill(iOSRewardedAdID, s.iosRewardedId);
}

void AdService::start() {
    AdSdk& sdk = game().ads();
    fillDefaultIds();
    sdk.initialize(sdk.settings().appId);

    // Borrowed from the SDK, so releaseAds() leaves it alone.
    rewardBasedVideo = &sdk.rewardBasedVideo();
    // The handlers below bind to the Log object itself, not to this local name or to the service.
    // They stay valid after start() returns, and the log is the one thing that must outlive them.
    Log& log = game().log();
    RewardBasedVideoAd& v = *rewardBasedVideo;
    v.onAdLoaded.add([&log] { HandleRewardBasedVideoLoaded(log); });
    v.onAdFailedToLoad.add([&log](const std::string& m) { HandleRewardBasedVideoFailedToLoad(log, m); });
    v.onAdOpening.add([&log] { HandleRewardBasedVideoOpened(log); });
    v.onAdStarted.add([&log] { HandleRewardBasedVideoStarted(log); });
    v.onAdRewarded.add([&log](const Reward& r) { HandleRewardBasedVideoRewarded(log, r.amount, r.type); });
    v.onAdClosed.add([&log] { HandleRewardBasedVideoClosed(log); });
    v.onAdLeavingApplication.add([&log] { HandleRewardBasedVideoLeftApplication(log); });

    // The first service to get here takes the instance slot and asks for the banner. A later copy
    // skips that request, so its bannerView stays null and no second banner is started; the
    // interstitial it loads below is released when the copy is destroyed.
    if (!game().instance<AdService>()) {
        game().setInstance(this);
        game().dontDestroyOnLoad(gameObject());
        RequestBanner();
    } else {
        // Goes at the end of the frame; the loads below still run for this copy.
        game().destroy(gameObject());
    }
    RequestInterstitial();
    RequestRewardBasedVideo();
}

void AdService::onDestroy() { releaseAds(); }

// Can run twice for one service, from onDestroy() and then from the destructor. reset() leaves
// null pointers, so the second pass skips both destroy() calls.
void AdService::releaseAds() {
    if (bannerView) bannerView->destroy();
    bannerView.reset();
    if (interstitial) interstitial->destroy();
    interstitial.reset();
}

// Built anew for each load, so the test device id is read from the settings every time.
AdRequest AdService::CreateAdRequest() const {
    return AdRequest::Builder()
        .addTestDevice(AdRequest::kTestDeviceSimulator)
        .addTestDevice(game().ads().settings().testDeviceId)
        .addKeyword("game")
        .setGender(Gender::Male)
        .setBirthday({1985, 1, 1})
        .tagForChildDirectedTreatment(false)
        .addExtra("color_bg", "9B30FF")
        .build();
}

// Replaces the current banner, if there is one: destroy() comes first, then the assignment frees
// the old object. The handlers are attached before load(), so an event raised during the load
// still finds them.
void AdService::RequestBanner() {
    if (bannerView) bannerView->destroy();
    bannerView = std::make_unique<BannerView>(game().ads(), androidBannerID, AdSize::SmartBanner, AdPosition::Bottom);
    Log& log = game().log();
    bannerView->onAdLoaded.add([&log] { HandleAdLoaded(log); });
    bannerView->onAdFailedToLoad.add([&log](const std::string& m) { HandleAdFailedToLoad(log, m); });
    bannerView->onAdOpening.add([&log] { HandleAdOpened(log); });
    bannerView->onAdClosed.add([&log] { HandleAdClosed(log); });
    bannerView->onAdLeavingApplication.add([&log] { HandleAdLeftApplication(log); });
    bannerView->load(CreateAdRequest());
}

// Follows the same order as RequestBanner(). Each load gets a new object, which starts without
// handlers, so they are attached again here.
void AdService::RequestInterstitial() {
    if (interstitial) interstitial->destroy();
    interstitial = std::make_unique<InterstitialAd>(game().ads(), androidIntersititialID);
    Log& log = game().log();
    interstitial->onAdLoaded.add([&log] { HandleInterstitialLoaded(log); });
    interstitial->onAdFailedToLoad.add([&log](const std::string& m) { HandleInterstitialFailedToLoad(log, m); });
    interstitial->onAdOpening.add([&log] { HandleInterstitialOpened(log); });
    interstitial->onAdClosed.add([&log] { HandleInterstitialClosed(log); });
    interstitial->onAdLeavingApplication.add([&log] { HandleInterstitialLeftApplication(log); });
    interstitial->load(CreateAdRequest());
}

// Loads into the SDK's shared object, which still carries the handlers from start(); attaching
// them here as well would log an event more than once. Before start() the pointer is null and the
// call does nothing.
void AdService::RequestRewardBasedVideo() {
    if (rewardBasedVideo) rewardBasedVideo->load(CreateAdRequest(), androidRewardedAdID);
}

// The null test covers a call that comes before start() or after releaseAds().
void AdService::ShowInterstitial() {
    if (interstitial && interstitial->isLoaded()) {
        interstitial->show();
        RequestInterstitial();
    } else {
        RequestInterstitial();
        game().log().write("Interstitial is not ready yet");
    }
}

// Unlike the interstitial, the video is one object used again and again, so the request after
// show() only queues another load on it.
void AdService::ShowRewardBasedVideo(int) {
    if (rewardBasedVideo && rewardBasedVideo->isLoaded()) {
        rewardBasedVideo->show();
        RequestRewardBasedVideo();
    } else {
        RequestRewardBasedVideo();
        game().log().write("Reward based video ad is not ready yet");
    }
}

// Drops the text and passes 0, a filler value, since ShowRewardBasedVideo() ignores its number.
void AdService::ShowRewardBasedVideoBound(const std::string&) { ShowRewardBasedVideo(0); }

// Without a banner the call is dropped, not remembered for a banner requested later.
void AdService::showBanner() {
    if (bannerView) bannerView->show();
}

void AdService::hideBanner() {
    if (bannerView) bannerView->hide();
}

// Each handler writes its line in one call, so a line from the SDK's thread never interleaves with others.
void AdService::HandleAdLoaded(Log& log) { log.write("HandleAdLoaded event received"); }
void AdService::HandleAdFailedToLoad(Log& log, const std::string& message) {
    log.write("HandleFailedToReceiveAd event received with message: " + message);
}
void AdService::HandleAdOpened(Log& log) { log.write("HandleAdOpened event received"); }
void AdService::HandleAdClosed(Log& log) { log.write("HandleAdClosed event received"); }
void AdService::HandleAdLeftApplication(Log& log) { log.write("HandleAdLeftApplication event received"); }

void AdService::HandleInterstitialLoaded(Log& log) { log.write("HandleInterstitialLoaded event received"); }
void AdService::HandleInterstitialFailedToLoad(Log& log, const std::string& message) {
    log.write("HandleInterstitialFailedToLoad event received with message: " + message);
}
void AdService::HandleInterstitialOpened(Log& log) { log.write("HandleInterstitialOpened event received"); }
void AdService::HandleInterstitialClosed(Log& log) { log.write("HandleInterstitialClosed event received"); }
void AdService::HandleInterstitialLeftApplication(Log& log) {
    log.write("HandleInterstitialLeftApplication event received");
}

void AdService::HandleRewardBasedVideoLoaded(Log& log) { log.write("HandleRewardBasedVideoLoaded event received"); }
void AdService::HandleRewardBasedVideoFailedToLoad(Log& log, const std::string& message) {
    log.write("HandleRewardBasedVideoFailedToLoad event received with message: " + message);
}
void AdService::HandleRewardBasedVideoOpened(Log& log) { log.write("HandleRewardBasedVideoOpened event received"); }
void AdService::HandleRewardBasedVideoStarted(Log& log) { log.write("HandleRewardBasedVideoStarted event received"); }
// An amount of 2.5 and the type "coins" end the line with "received for 2.5 coins". The reward is
// logged here and not granted.
void AdService::HandleRewardBasedVideoRewarded(Log& log, double amount, const std::string& type) {
    log.write(fmt::format("HandleRewardBasedVideoRewarded event received for {} {}", amount, type));
}
void AdService::HandleRewardBasedVideoClosed(Log& log) { log.write("HandleRewardBasedVideoClosed event received"); }
void AdService::HandleRewardBasedVideoLeftApplication(Log& log) {
    log.write("HandleRewardBasedVideoLeftApplication event received");
}

} // namespace pf
