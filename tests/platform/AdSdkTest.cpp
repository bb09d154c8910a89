// The ad SDK stand-in: when events arrive, on which thread, and which ones never do.
#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <thread>

#include <fmt/format.h>

#include "engine/platform/AdSdk.h"
#include "engine/platform/BannerView.h"
#include "engine/platform/InterstitialAd.h"
#include "engine/platform/RewardBasedVideoAd.h"
#include "tests/TestGame.h"

namespace pf {
namespace {

using test::makeGame;
using test::runFrames;
using test::runSeconds;

// Other tests use this as an ordinary request, while the test of recorded calls reads the values
// back one by one. A change here has to be made there too.
AdRequest gameRequest() {
    return AdRequest::Builder()
        .addTestDevice(AdRequest::kTestDeviceSimulator)
        .addTestDevice("5D64768AF655A4897703A248BE2FA85C")
        .addKeyword("game")
        .setGender(Gender::Male)
        .setBirthday({1985, 1, 1})
        .tagForChildDirectedTreatment(false)
        .addExtra("color_bg", "9B30FF")
        .build();
}

/// Subscribes a logging handler to every event of an ad object, the way the game's handlers do.
void logAll(AdUnit& ad, Log& log, const std::string& name) {
    // The handlers keep a reference to the log but a copy of the name, which is often a temporary
    // at the call. The log must therefore outlive the ad's events. The handlers run on the SDK's
    // worker thread and touch nothing but these two.
    ad.onAdLoaded.add([&log, name] { log.write(name + " loaded"); });
    ad.onAdFailedToLoad.add([&log, name](const std::string& m) { log.write(name + " failed: " + m); });
    ad.onAdOpening.add([&log, name] { log.write(name + " opening"); });
    ad.onAdClosed.add([&log, name] { log.write(name + " closed"); });
    ad.onAdLeavingApplication.add([&log, name] { log.write(name + " left"); });
}

void logAll(RewardBasedVideoAd& ad, Log& log, const std::string& name) {
    // The cast selects the overload for the events that every ad has. Without it this function
    // would call itself without end.
    logAll(static_cast<AdUnit&>(ad), log, name);
    ad.onAdStarted.add([&log, name] { log.write(name + " started"); });
    ad.onAdRewarded.add([&log, name](const Reward& r) { log.write(fmt::format("{} rewarded {} {}", name, r.amount, r.type)); });
}

TEST(AdSdkTest, InterstitialLoadedArrivesAfterTheDelayFromTheWorkerThreadAsOneWholeLine) {
    auto game = makeGame();
    AdSdk& sdk = test::everyLoadFills(game->ads());
    sdk.setLoadDelay(0.5);
    InterstitialAd ad(sdk, "ca-app-pub-3940256099942544/1033173712");
    // Written by the handler on the worker thread and read here after the frames have run. Until
    // then it holds the id that stands for no thread.
    std::thread::id raisedOn;
    ad.onAdLoaded.add([&] {
        raisedOn = std::this_thread::get_id();
        game->log().write("HandleInterstitialLoaded event received");
    });
    ad.load(gameRequest());

    // The two runs stand on either side of the 0.5 s delay: 0.4 s is too early, and 0.6 s in total
    // is past it.
    runSeconds(*game, 0.4);
    EXPECT_FALSE(ad.isLoaded());
    EXPECT_EQ(game->log().count("HandleInterstitialLoaded event received"), 0u);

    runSeconds(*game, 0.2);
    EXPECT_TRUE(ad.isLoaded());
    EXPECT_EQ(game->log().lines(), std::vector<std::string>{"HandleInterstitialLoaded event received"});
    EXPECT_NE(raisedOn, std::this_thread::get_id()) << "events come from the SDK's own thread";
    // The check above would also pass if the id had never been set; this one would not.
    EXPECT_EQ(raisedOn, sdk.workerThreadId());

    runSeconds(*game, 2);
    EXPECT_EQ(game->log().count("HandleInterstitialLoaded event received"), 1u) << "one load, one event";
}

TEST(AdSdkTest, EventsLandInTheSameFrameOnEveryRun) {
    // Plays one fixed script in a new game and returns its whole log, so two runs can be compared
    // line by line.
    auto run = [] {
        auto game = makeGame();
        AdSdk& sdk = test::everyLoadFills(game->ads());
        sdk.setLoadDelay(0.25);
        InterstitialAd inter(sdk, "i");
        BannerView banner(sdk, "b", AdSize::SmartBanner, AdPosition::Bottom);
        logAll(inter, game->log(), "interstitial");
        logAll(banner, game->log(), "banner");
        for (int frame = 0; frame < 40; ++frame) {
            // The label is written before the frame runs, so an event raised during frame n stands
            // directly after "frame n".
            game->log().write(fmt::format("frame {}", frame));
            if (frame == 3) inter.load(gameRequest());
            if (frame == 5) banner.load(gameRequest());
            if (frame == 30) inter.show();
            runFrames(*game, 1);
        }
        return game->log().lines();
    };
    auto first = run();
    EXPECT_EQ(first, run());
    // Gives the index of a line. A missing line gives the size of the log, which matches none of
    // the expected places, so the checks below fail as they should.
    auto at = [&](const std::string& line) { return std::find(first.begin(), first.end(), line) - first.begin(); };
    // Asked for after 3 frames, due 0.25 s (15 frames) later: raised as the 18th frame begins.
    EXPECT_EQ(at("interstitial loaded"), at("frame 17") + 1);
    // The banner was asked for after 5 frames and is due 15 later, so it comes as the 20th frame
    // begins, the one labelled 19.
    EXPECT_EQ(at("banner loaded"), at("frame 19") + 1);
    EXPECT_EQ(at("interstitial opening"), at("frame 30") + 1) << "at the start of the next frame";
}

// kindName() uses these values as indexes into its list of names, so the two must keep the same
// order.
enum class Kind { Banner, Interstitial, Rewarded };

// Lets one test body drive the three kinds of ad. Exactly one member is set: the banner and the
// interstitial are owned here, while the rewarded video belongs to the SDK and is only pointed to.
struct AnyAd {
    std::unique_ptr<BannerView> banner;
    std::unique_ptr<InterstitialAd> interstitial;
    RewardBasedVideoAd* rewarded = nullptr;
    AnyAd(AdSdk& sdk, Kind k, Log& log) {
        if (k == Kind::Banner) banner = std::make_unique<BannerView>(sdk, "b", AdSize::SmartBanner, AdPosition::Bottom);
        if (k == Kind::Interstitial) interstitial = std::make_unique<InterstitialAd>(sdk, "i");
        if (k == Kind::Rewarded) rewarded = &sdk.rewardBasedVideo();
        // unit() returns the common base, so only the events shared by every ad are logged, even
        // for a rewarded video.
        logAll(unit(), log, "ad");
    }
    AdUnit& unit() {
        if (banner) return *banner;
        if (interstitial) return *interstitial;
        return *rewarded;
    }
    // The rewarded video is given its unit id with each load, while the other two got theirs when
    // they were made.
    void load(const AdRequest& r) {
        if (banner) banner->load(r);
        if (interstitial) interstitial->load(r);
        if (rewarded) rewarded->load(r, "r");
    }
};

class AdSdkEveryKind : public ::testing::TestWithParam<Kind> {};

TEST_P(AdSdkEveryKind, ForcedFailureGivesTheFailedEventWithItsMessageAndLoadsAgainOnceLifted) {
    auto game = makeGame();
    AdSdk& sdk = test::everyLoadFills(game->ads());
    sdk.setLoadDelay(0);
    sdk.setFailure(true, "Network Error");
    AnyAd ad(sdk, GetParam(), game->log());
    ad.load(gameRequest());
    // Three frames for a load without delay: the single line expected below also shows that the
    // failure is not reported again or the load retried.
    runFrames(*game, 3);
    EXPECT_EQ(game->log().lines(), std::vector<std::string>{"ad failed: Network Error"});
    EXPECT_FALSE(ad.unit().isLoaded());

    sdk.setFailure(false);
    // The log is emptied so that the second comparison sees only what the new load brings.
    game->log().clear();
    ad.load(gameRequest());
    runFrames(*game, 1);
    EXPECT_EQ(game->log().lines(), std::vector<std::string>{"ad loaded"});
    EXPECT_TRUE(ad.unit().isLoaded());
}

std::string kindName(const ::testing::TestParamInfo<Kind>& info) {
    constexpr const char* kNames[] = {"Banner", "Interstitial", "RewardedVideo"};
    return kNames[static_cast<int>(info.param)];
}

INSTANTIATE_TEST_SUITE_P(AdSdk, AdSdkEveryKind, ::testing::Values(Kind::Banner, Kind::Interstitial, Kind::Rewarded),
                         kindName);

TEST(AdSdkTest, AnEmptyAdUnitIdFailsAsAnInvalidRequest) {
    auto game = makeGame();
    AdSdk& sdk = test::everyLoadFills(game->ads());
    sdk.setLoadDelay(0);
    InterstitialAd ad(sdk, "");
    logAll(ad, game->log(), "ad");
    ad.load(gameRequest());
    // The refusal arrives as a failed event in the next frame, the same way as any other failed
    // load, so a game needs no separate path for it.
    runFrames(*game, 1);
    EXPECT_EQ(game->log().lines(), std::vector<std::string>{"ad failed: Invalid request: the ad unit id is empty"});
}

TEST(AdSdkTest, ShowingAnInterstitialBeforeItHasLoadedDoesNothing) {
    auto game = makeGame();
    AdSdk& sdk = test::everyLoadFills(game->ads());
    sdk.setLoadDelay(0.5);
    InterstitialAd ad(sdk, "i");
    logAll(ad, game->log(), "ad");
    // One call before any load and one while the load is pending. Neither may be remembered and
    // open the ad later, when the load arrives.
    ad.show();
    ad.load(gameRequest());
    ad.show();
    runSeconds(*game, 0.25);
    EXPECT_FALSE(sdk.interstitialShowing());
    EXPECT_TRUE(game->log().lines().empty());

    runSeconds(*game, 0.5);
    ad.show();
    // The state changes inside show() itself, while the opening event waits for the next frame.
    EXPECT_TRUE(sdk.interstitialShowing());
    EXPECT_FALSE(ad.isLoaded()) << "an interstitial plays once";
    // The load was used up by the first show, so this call must not add a second "ad opening" to
    // the log.
    ad.show();
    runFrames(*game, 1);
    sdk.closeInterstitial();
    EXPECT_FALSE(sdk.interstitialShowing());
    runFrames(*game, 1);
    EXPECT_EQ(game->log().lines(), (std::vector<std::string>{"ad loaded", "ad opening", "ad closed"}));
}

TEST(AdSdkTest, DestroyedAdsRaiseNothingMoreButACardOnScreenStaysUntilClosed) {
    auto game = makeGame();
    AdSdk& sdk = test::everyLoadFills(game->ads());
    sdk.setLoadDelay(0.2);
    auto pending = std::make_unique<InterstitialAd>(sdk, "i");
    auto dropped = std::make_unique<BannerView>(sdk, "b", AdSize::SmartBanner, AdPosition::Bottom);
    logAll(*pending, game->log(), "pending");
    logAll(*dropped, game->log(), "dropped");
    pending->load(gameRequest());
    dropped->load(gameRequest());
    // One ad is destroyed by its method and the other by its destructor. Both loads are still
    // pending, due after 0.2 s, and neither may be reported.
    pending->destroy();
    dropped.reset();
    runSeconds(*game, 1);
    EXPECT_TRUE(game->log().lines().empty());
    EXPECT_FALSE(pending->isLoaded());
    pending->load(gameRequest());
    runSeconds(*game, 1);
    EXPECT_TRUE(game->log().lines().empty()) << "a destroyed ad does not load again";

    // The game destroys the interstitial it has just shown; the player still sees it.
    InterstitialAd shown(sdk, "i");
    logAll(shown, game->log(), "shown");
    shown.load(gameRequest());
    runSeconds(*game, 0.5);
    shown.show();
    // This comes before the frame that would have raised the opening event. The log therefore ends
    // with "shown loaded", with no opening or closing, although the ad itself stays on screen
    // until the SDK is told to close it.
    shown.destroy();
    runFrames(*game, 1);
    EXPECT_TRUE(sdk.interstitialShowing());
    sdk.closeInterstitial();
    runFrames(*game, 1);
    EXPECT_FALSE(sdk.interstitialShowing());
    EXPECT_EQ(game->log().lines(), (std::vector<std::string>{"shown loaded"}));
}

TEST(AdSdkTest, TheRewardedVideoObjectIsSharedAndEverySubscriptionHearsEachEvent) {
    auto game = makeGame();
    AdSdk& sdk = test::everyLoadFills(game->ads());
    sdk.setLoadDelay(0.1);
    RewardBasedVideoAd& first = sdk.rewardBasedVideo();
    RewardBasedVideoAd& second = game->ads().rewardBasedVideo();
    ASSERT_EQ(&first, &second);
    // Both references lead to the same object, so each event is logged twice, in the order of
    // subscription: "one", then "two".
    logAll(first, game->log(), "one");
    logAll(second, game->log(), "two");

    first.load(gameRequest(), "r1");
    runSeconds(*game, 0.05);
    // The first load is due at 0.1 s and is replaced at 0.05 s, which makes the second due at 0.15
    // s. The run goes on to 0.25 s, so a first load that was still alive would add another pair of
    // lines.
    second.load(gameRequest(), "r2"); // supersedes the pending load
    runSeconds(*game, 0.2);
    EXPECT_EQ(game->log().lines(), (std::vector<std::string>{"one loaded", "two loaded"}));
    EXPECT_EQ(sdk.calls().back().id, "r2");

    game->log().clear();
    second.show();
    EXPECT_TRUE(sdk.rewardedVideoShowing());
    runFrames(*game, 1);
    sdk.closeRewardedVideo();
    runFrames(*game, 1);
    // The reward comes before the closed event, so a handler for closing can already count on it.
    // With these settings one frame of watching is enough to earn it.
    EXPECT_EQ(game->log().lines(), (std::vector<std::string>{"one opening", "two opening", "one started", "two started",
                                                             "one rewarded 1 coins", "two rewarded 1 coins",
                                                             "one closed", "two closed"}));
}

TEST(AdSdkTest, ARewardedVideoClosedTooEarlyGrantsNoReward) {
    auto game = makeGame();
    AdSdk& sdk = test::everyLoadFills(game->ads());
    // The settings are copied, changed and set as a whole, so the values not named here stay as
    // they were.
    AdSettings s = sdk.settings();
    s.loadDelaySeconds = 0;
    s.rewardedVideoSeconds = 5;
    s.rewardType = "gems";
    s.rewardAmount = 2.5;
    sdk.setSettings(s);
    RewardBasedVideoAd& video = sdk.rewardBasedVideo();
    logAll(video, game->log(), "video");
    // The video lasts 5 s: closing it after 1 s earns nothing, and after 6 s it pays once. The
    // closed event comes both times.
    for (double watched : {1.0, 6.0}) {
        video.load(gameRequest(), "r");
        runFrames(*game, 1);
        video.show();
        runSeconds(*game, watched);
        sdk.closeRewardedVideo();
        runFrames(*game, 1);
    }
    EXPECT_EQ(game->log().count("video rewarded 2.5 gems"), 1u);
    EXPECT_EQ(game->log().count("video closed"), 2u);
}

TEST(AdSdkTest, ABannerIsOnScreenOnceLoadedUntilHiddenOrDestroyed) {
    auto game = makeGame();
    AdSdk& sdk = test::everyLoadFills(game->ads());
    sdk.setLoadDelay(0.1);
    BannerView banner(sdk, "b", AdSize::SmartBanner, AdPosition::Bottom);
    logAll(banner, game->log(), "banner");
    banner.load(gameRequest());
    EXPECT_FALSE(sdk.bannerVisible());
    runSeconds(*game, 0.2);
    EXPECT_TRUE(sdk.bannerVisible());
    banner.hide();
    EXPECT_FALSE(sdk.bannerVisible());
    // A click on a hidden banner must do nothing. The log below holds a single opening, left and
    // closed, which belong to the click made after show().
    sdk.clickBanner();
    banner.show();
    EXPECT_TRUE(sdk.bannerVisible()) << "the same banner comes back";
    sdk.clickBanner();
    runFrames(*game, 1);
    EXPECT_EQ(game->log().lines(), (std::vector<std::string>{"banner loaded", "banner opening", "banner left", "banner closed"}));
    banner.destroy();
    EXPECT_FALSE(sdk.bannerVisible());
    EXPECT_EQ(AdSdk::smartBannerHeight(540, 960), 75);
}

TEST(AdSdkTest, EveryCallIsRecordedInOrderWithItsRequest) {
    auto game = makeGame();
    AdSdk& sdk = test::everyLoadFills(game->ads());
    sdk.initialize("app");
    BannerView banner(sdk, "b", AdSize::SmartBanner, AdPosition::Bottom);
    banner.load(gameRequest());
    InterstitialAd inter(sdk, "i");
    inter.load(gameRequest());
    // No frame has run, so nothing has loaded and nothing is shown, but the call is recorded all
    // the same: the list holds what was asked for, not what came of it.
    inter.show();
    inter.destroy();
    sdk.rewardBasedVideo().load(gameRequest(), "r");

    const std::vector<AdCall> calls = sdk.calls();
    std::vector<std::string> ops;
    for (auto& c : calls) ops.push_back(c.op + " " + c.id);
    EXPECT_EQ(ops, (std::vector<std::string>{"initialize app", "BannerView b", "BannerView.load b", "InterstitialAd i",
                                             "InterstitialAd.load i", "InterstitialAd.show i",
                                             "InterstitialAd.destroy i", "RewardBasedVideoAd.load r"}));
    // Index 2 is the banner's load, after initialize and the banner's creation. The test must stop
    // here if it has no request, since the next line dereferences it.
    ASSERT_TRUE(calls[2].request);
    const AdRequest& r = *calls[2].request;
    EXPECT_EQ(r.testDevices(), (std::vector<std::string>{"SIMULATOR", "5D64768AF655A4897703A248BE2FA85C"}));
    EXPECT_EQ(r.keywords(), std::vector<std::string>{"game"});
    EXPECT_EQ(r.gender(), Gender::Male);
    EXPECT_EQ(r.birthday(), (AdDate{1985, 1, 1}));
    // Tagged false is not the same as untagged, which is nullopt, as the empty builder below
    // shows.
    EXPECT_EQ(r.childDirected(), false);
    EXPECT_EQ(r.extras(), (std::vector<std::pair<std::string, std::string>>{{"color_bg", "9B30FF"}}));
    EXPECT_EQ(AdRequest::Builder().build().childDirected(), std::nullopt) << "untagged unless asked";
    EXPECT_TRUE(sdk.initialized());
    // Calls 1 and 3 create the banner and the interstitial, which must be told apart by more than
    // their ids.
    EXPECT_NE(calls[1].unit, calls[3].unit);
}

/// Holds its ads the way the game's ad service does: they go when its object goes.
class AdHolder : public Behaviour {
public:
    // Read in start(), so it can still be set after addComponent() has returned, up to the first
    // frame.
    double delay = 0;
    std::unique_ptr<BannerView> banner;
    std::unique_ptr<InterstitialAd> interstitial;
    void start() override {
        AdSdk& sdk = test::everyLoadFills(game().ads());
        sdk.setLoadDelay(delay);
        banner = std::make_unique<BannerView>(sdk, "b", AdSize::SmartBanner, AdPosition::Bottom);
        interstitial = std::make_unique<InterstitialAd>(sdk, "i");
        Log& log = game().log(); // handlers keep the log, never the behaviour
        logAll(*banner, log, "b");
        logAll(*interstitial, log, "i");
        logAll(sdk.rewardBasedVideo(), log, "r");
        banner->load(gameRequest());
        interstitial->load(gameRequest());
        // The shared video is not owned here, so its handlers stay attached when this object goes.
        // That is why they must not refer to the behaviour.
        sdk.rewardBasedVideo().load(gameRequest(), "r");
    }
};

TEST(AdSdkTest, AGameGoesAwayCleanlyWithLoadsPendingAndHandlersAttached) {
    for (double delay : {0.0, 1.0 / 60, 0.5, 30.0}) {
        auto game = makeGame();
        game->createObject("Ads").addComponent<AdHolder>().delay = delay;
        runFrames(*game, 2);
        // Delays of 0 and 1/60 s are over within the two frames, so something has been logged;
        // those of 0.5 and 30 s are still pending. The 0.02 separates the two groups.
        EXPECT_EQ(game->log().lines().empty(), delay > 0.02) << delay;
        // The game goes with its worker thread, pending loads and handlers still in place. The
        // check is that this returns at all, without a crash or a wait for the 30 s load.
        game.reset();
    }
}

TEST(AdSdkTest, GamesOnManyThreadsEachHearOnlyTheirOwnAds) {
    constexpr int kGames = 4;
    // Sized before the threads start, so each thread writes only its own element and the vector
    // never moves its storage.
    std::vector<std::vector<std::string>> logs(kGames);
    std::vector<std::thread> threads;
    for (int i = 0; i < kGames; ++i)
        threads.emplace_back([i, &logs] {
            auto game = makeGame();
            AdSdk& sdk = test::everyLoadFills(game->ads());
            // The delays are 0, 0.05, 0.1 and 0.15 s. All are shorter than the 0.25 s that a round
            // runs, so the event arrives before the round's ad is destroyed.
            sdk.setLoadDelay(0.05 * i);
            for (int round = 0; round < 20; ++round) {
                InterstitialAd ad(sdk, "i");
                ad.onAdLoaded.add([&game, i, round] { game->log().write(fmt::format("game {} round {}", i, round)); });
                ad.load(gameRequest());
                runSeconds(*game, 0.25);
            }
            logs[i] = game->log().lines();
        });
    // The logs may be read only after the threads that write them have ended.
    for (auto& t : threads) t.join();
    for (int i = 0; i < kGames; ++i) {
        ASSERT_EQ(logs[i].size(), 20u);
        for (int round = 0; round < 20; ++round) EXPECT_EQ(logs[i][round], fmt::format("game {} round {}", i, round));
    }
}

} // namespace
} // namespace pf
