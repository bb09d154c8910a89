// The ad placement service over the SDK stand-in: what it asks for, when, and the lines it logs.
#include <gtest/gtest.h>

#include <algorithm>
#include <thread>

#include "ads/AdService.h"
#include "ads/GameManager.h"
#include "ads/Rewards.h"
#include "ads/myscript.h"
#include "core/Vocabulary.h"
#include "engine/ui/UIText.h"
#include "flow/ConfirmDialog.h"
#include "engine/platform/AdSdk.h"
#include "tests/TestGame.h"

namespace pf::test {
namespace {

// Must match the service's log line, because the tests count and search for this text.
const std::string kNotReady = "Interstitial is not ready yet";

// Counts calls whose name matches in full, so "BannerView" counts banners made and leaves out
// "BannerView.load". The calls are held in a local so that both iterators come from the same list.
size_t callsOf(AdSdk& sdk, const std::string& op) {
    auto calls = sdk.calls();
    return static_cast<size_t>(std::count_if(calls.begin(), calls.end(), [&](const AdCall& c) { return c.op == op; }));
}

/// A game with an ad service started on an object of its own; loads take `delay` seconds.
struct AdGame {
    std::unique_ptr<Game> game = makeGame();
    AdService* service = nullptr;
    // The default of 10 s is far longer than the few frames most tests run, so loads stay pending
    // unless a test lowers the delay.
    explicit AdGame(double delay = 10) {
        // Fill and delay are set before the service exists, because its first frame already starts
        // the loads.
        everyLoadFills(game->ads()).setLoadDelay(delay);
        service = &game->createObject("Ad Service").addComponent<AdService>();
        runFrames(*game, 1);
    }
    AdSdk& sdk() { return game->ads(); }
};

TEST(AdService, EveryShowReplacesTheInterstitialAndSaysWhenNoneHasLoaded) {
    AdGame a;
    ASSERT_EQ(a.game->instance<AdService>(), a.service);
    // Unit numbers tell one SDK ad object from another. The first one is noted here and one more
    // after each of three requests, which makes four to compare.
    std::vector<uint64_t> units{a.service->interstitial->unitNumber()};
    for (int i = 0; i < 3; ++i) {
        a.service->ShowInterstitial();
        units.push_back(a.service->interstitial->unitNumber());
        // One frame is much shorter than the load delay, so the next request again finds nothing
        // loaded.
        runFrames(*a.game, 1);
    }
    EXPECT_EQ(a.game->log().count(kNotReady), 3u);
    // std::unique only drops equal neighbours, so the numbers are sorted first. It returns the end
    // of the list only if there was no duplicate.
    std::sort(units.begin(), units.end());
    EXPECT_EQ(std::unique(units.begin(), units.end()), units.end()) << "a fresh interstitial at every call";
    EXPECT_EQ(callsOf(a.sdk(), "InterstitialAd.destroy"), 3u) << "the one being loaded is dropped each time";
    EXPECT_EQ(callsOf(a.sdk(), "InterstitialAd.show"), 0u);

    // Once one has loaded, the next call shows it and again starts a fresh one.
    a.sdk().setLoadDelay(0.2);
    // This request drops the interstitial still waiting on the long delay and starts one under the
    // new delay of 0.2 s, which the following 0.5 s is enough to finish.
    a.service->ShowInterstitial();
    runSeconds(*a.game, 0.5);
    ASSERT_TRUE(a.service->interstitial->isLoaded());
    // Noted before the request, because showing replaces `interstitial` with a new object and the
    // number of the shown one could no longer be read from the service.
    uint64_t shown = a.service->interstitial->unitNumber();
    // The earlier requests logged the not-ready line, so without clearing the log the next check
    // would find an old one.
    a.game->log().clear();
    a.service->ShowInterstitial();
    EXPECT_FALSE(a.game->log().contains(kNotReady));
    auto calls = a.sdk().calls();
    auto show = std::find_if(calls.begin(), calls.end(), [](const AdCall& c) { return c.op == "InterstitialAd.show"; });
    ASSERT_NE(show, calls.end());
    EXPECT_EQ(show->unit, shown);
    EXPECT_NE(a.service->interstitial->unitNumber(), shown);
    EXPECT_TRUE(a.sdk().interstitialShowing());
}

TEST(AdService, EveryLoadCarriesTheGamesRequestOptions) {
    AdGame a;
    AdSettings s = a.sdk().settings();
    auto calls = a.sdk().calls();
    ASSERT_FALSE(calls.empty());
    // Initialization has to come before any ad is made or loaded.
    EXPECT_EQ(calls.front().op, "initialize");
    EXPECT_EQ(calls.front().id, s.appId);
    std::vector<std::string> loads;
    for (const AdCall& c : calls) {
        // Calls such as initialize carry no request. Only those that do are checked and listed.
        if (!c.request) continue;
        loads.push_back(c.op + " " + c.id);
        const AdRequest& r = *c.request;
        EXPECT_EQ(r.testDevices(), (std::vector<std::string>{"SIMULATOR", s.testDeviceId}));
        EXPECT_EQ(r.keywords(), std::vector<std::string>{"game"});
        EXPECT_EQ(r.gender(), Gender::Male);
        EXPECT_EQ(r.birthday(), (AdDate{1985, 1, 1}));
        EXPECT_EQ(r.childDirected(), false);
        EXPECT_EQ(r.extras(), (std::vector<std::pair<std::string, std::string>>{{"color_bg", "9B30FF"}}));
    }
    // The list is compared in order: at start the banner loads first, then the interstitial, then
    // the rewarded video, each with its own id from the settings.
    EXPECT_EQ(loads, (std::vector<std::string>{"BannerView.load " + s.androidBannerId,
                                               "InterstitialAd.load " + s.androidInterstitialId,
                                               "RewardBasedVideoAd.load " + s.androidRewardedId}));
    EXPECT_EQ(a.service->bannerView->size(), AdSize::SmartBanner);
    EXPECT_EQ(a.service->bannerView->position(), AdPosition::Bottom);
}

TEST(AdService, ASecondServiceLeavesTheInstanceAloneAndMakesNoSecondBanner) {
    AdGame a;
    GameObject& second = a.game->createObject("Ad Service 2");
    second.addComponent<AdService>();
    // Counted after the second service is added but before its first frame, so the difference
    // below is what it loads during the frames that follow.
    size_t interstitialsBefore = callsOf(a.sdk(), "InterstitialAd.load");
    size_t videosBefore = callsOf(a.sdk(), "RewardBasedVideoAd.load");
    runFrames(*a.game, 2);
    EXPECT_EQ(a.game->instance<AdService>(), a.service);
    EXPECT_EQ(callsOf(a.sdk(), "BannerView"), 1u);
    EXPECT_EQ(callsOf(a.sdk(), "InterstitialAd.load"), interstitialsBefore + 1) << "the copy still loads its own";
    EXPECT_EQ(callsOf(a.sdk(), "RewardBasedVideoAd.load"), videosBefore + 1);
    EXPECT_EQ(a.game->findObjectsOfType<AdService>().size(), 1u) << "the copy is gone after its first frame";
    EXPECT_TRUE(a.service->gameObject().survivesSceneLoad());

    // Its handlers stay on the shared rewarded video: one more line per event, and nothing dangles.
    a.sdk().setLoadDelay(0);
    a.game->log().clear();
    // No video has loaded yet, so this request starts another load, now without delay. Its single
    // loaded event reaches the handlers of both services, which gives the two lines expected
    // below.
    a.service->ShowRewardBasedVideo(0);
    runFrames(*a.game, 2);
    EXPECT_EQ(a.game->log().count("HandleRewardBasedVideoLoaded event received"), 2u);
}

// The game is set up by hand here because AdGame makes every load succeed and runs a frame at
// once. Delay, failure and log sink must all be in place before the service starts its loads.
TEST(AdService, EventsFromTheSdkThreadAreLoggedAsWholeLines) {
    auto game = makeGame();
    const std::string message = "Network Error: the request timed out after 30 seconds; try again later";
    game->ads().setLoadDelay(0.1);
    game->ads().setFailure(true, message);
    std::vector<std::pair<std::string, std::thread::id>> written;
    std::mutex m;
    game->log().setSink([&](const std::string& line) {
        // The sink runs on the SDK's worker thread, so access to the list is guarded.
        std::lock_guard lock(m);
        written.emplace_back(line, std::this_thread::get_id());
    });
    game->createObject("Ad Service").addComponent<AdService>();
    runSeconds(*game, 0.5);
    std::vector<std::string> expected = {
        "HandleFailedToReceiveAd event received with message: " + message,
        "HandleInterstitialFailedToLoad event received with message: " + message,
        "HandleRewardBasedVideoFailedToLoad event received with message: " + message};
    std::vector<std::string> lines;
    for (auto& [line, thread] : written) {
        lines.push_back(line);
        // The handlers write from the thread that raised the event; the line is not handed over to
        // the game's thread first.
        EXPECT_EQ(thread, game->ads().workerThreadId()) << line;
    }
    // The test does not depend on which of the three loads fails first, so both lists are sorted.
    // Comparing whole strings also catches lines that were mixed together or logged twice.
    std::sort(lines.begin(), lines.end());
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(lines, expected);
}

TEST(AdService, BannerIsShownAndHiddenWithoutBeingMadeAgain) {
    AdGame a(0);
    uint64_t banner = a.service->bannerView->unitNumber();
    // Hiding, showing and hiding again covers both directions, and proves that a banner hidden
    // once can come back.
    for (bool on : {false, true, false}) {
        GameObject& o = a.game->createObject("Switch");
        // The flag is set before the frame runs, since it is in that frame that the component acts
        // on it.
        o.addComponent<myscript>().isBanner = on;
        runFrames(*a.game, 1);
        EXPECT_EQ(a.sdk().bannerVisible(), on);
        a.game->destroy(o);
    }
    EXPECT_EQ(a.service->bannerView->unitNumber(), banner);
    EXPECT_EQ(callsOf(a.sdk(), "BannerView"), 1u);
}

TEST(AdService, RewardedVideoNotLoadedYetSaysSoAndLoadsAgain) {
    AdGame a;
    size_t before = callsOf(a.sdk(), "RewardBasedVideoAd.load");
    // The load begun at start is still pending under the 10 s delay, so the video cannot be ready.
    a.service->ShowRewardBasedVideo(7);
    EXPECT_TRUE(a.game->log().contains("Reward based video ad is not ready yet"));
    EXPECT_EQ(callsOf(a.sdk(), "RewardBasedVideoAd.load"), before + 1);
}

TEST(Rewards, OnlyTheFirstHookSurvivesAndShowingDoesNothing) {
    auto g = makeGame();
    Rewards& first = g->createObject("Rewards").addComponent<Rewards>();
    Rewards& second = g->createObject("Rewards 2").addComponent<Rewards>();
    // The first hook is already the instance when the second has been added, before any frame. The
    // second object is only removed by the frame that follows.
    EXPECT_EQ(g->instance<Rewards>(), &first);
    runFrames(*g, 1);
    EXPECT_EQ(g->findObjectsOfType<Rewards>().size(), 1u);
    EXPECT_EQ(g->instance<Rewards>(), &first);
    EXPECT_TRUE(first.gameObject().survivesSceneLoad());
    (void)second;
    first.ShowAd("");
    first.ShowAd("video");
    // No ad service exists in this game, so any log line or SDK call would have come from the
    // hooks.
    EXPECT_TRUE(g->log().lines().empty());
    EXPECT_TRUE(g->ads().calls().empty()) << "the hook asks the SDK for nothing";
}

// Notes the zones it is asked to show in place of doing nothing. Its empty awake keeps the base
// class's own awake from running.
class CountingRewards : public Rewards {
public:
    std::vector<std::string> zones;
    void awake() override {}
    void ShowAd(const std::string& zone) override { zones.push_back(zone); }
};

TEST(FlipGameManager, DeleteErasesEverythingAndTheOfferButtonsDoWhatTheySay) {
    auto g = makeGame();
    GameObject& offer = g->createObject("Offer Canvas");
    offer.setActive(false);
    auto& hook = g->createObject("Rewards").addComponent<CountingRewards>();
    auto& gm = g->createObject("GameManager").addComponent<GameManager>();
    gm.OfferCanvas = &offer;
    // These values must differ from 0, because 0 is what a missing key reads as and is how the
    // erasing is recognised at the end.
    g->settings().setInt("12", 1);
    g->settings().setInt(vocab::kAdOnFail, 2);
    runFrames(*g, 1);

    gm.offerCanvasDisplay();
    EXPECT_TRUE(offer.activeSelf());
    // A speed other than 1 makes it visible that watching leaves the speed alone and that the No
    // button sets it back to 1.
    g->setTimeScale(0.5f);
    gm.WatchVideoReward();
    EXPECT_EQ(g->settings().getInt(vocab::kRewardTime), 1);
    EXPECT_EQ(hook.zones, std::vector<std::string>{""});
    EXPECT_TRUE(offer.activeSelf()) << "watching leaves the offer up";
    EXPECT_FLOAT_EQ(g->timeScale(), 0.5f);
    gm.btnOfferCanvasNo();
    EXPECT_FALSE(offer.activeSelf());
    EXPECT_FLOAT_EQ(g->timeScale(), 1.0f);

    // One full key press. The key goes down after beginFrame so that this frame sees it as newly
    // pressed, and it is released afterwards so that the next call counts as a new press.
    auto pressDelete = [&] {
        g->input().beginFrame();
        g->input().keyDown(Key::Delete);
        g->frame(1.0f / 60);
        g->input().keyUp(Key::Delete);
    };
    pressDelete();
    EXPECT_EQ(g->settings().getInt("12"), 1) << "no question can be asked here, so nothing is erased";

    // With a question dialog in the scene the key asks, and yes erases everything.
    GameObject& holder = g->createObject("Confirm Dialog");
    // The dialog and its texts are wired by hand, as a scene file would do, and the next frame
    // lets the dialog start before the key is pressed.
    GameObject& panel = g->createObject("Question", &holder);
    ConfirmDialog& dialog = holder.addComponent<ConfirmDialog>();
    dialog.panel = &panel;
    dialog.question = &panel.addComponent<UIText>();
    dialog.yesLabel = &g->createObject("Label", &panel).addComponent<UIText>();
    runFrames(*g, 1);
    pressDelete();
    EXPECT_EQ(g->settings().getInt("12"), 1) << "asked first";
    ASSERT_TRUE(dialog.isOpen());
    dialog.Yes();
    // "RewardTime" was written by the watch button above and not by the test, so the erasing is
    // shown to cover more than the keys set at the start.
    for (const char* key : {"12", "AdOnFail", "RewardTime"}) EXPECT_EQ(g->settings().getInt(key), 0) << key;
}

} // namespace
} // namespace pf::test
