// The stand-in's fill rhythm: a new player sees no full-screen ad early, then at most one per spacing;
// --no-ads fills nothing. The game's own calls are the same either way.
#include <gtest/gtest.h>

#include <algorithm>

#include "ads/AdService.h"
#include "engine/platform/AdSdk.h"
#include "engine/render/AdOverlay.h"
#include "tests/TestGame.h"

namespace pf::test {
namespace {

// One row of the table. `at` and `lastShown` are seconds on the same clock, `earned` says whether
// level 1 has been won, and `fills` is the answer expected for the interstitial alone.
struct FillCase {
    const char* what;
    double at;
    bool earned;
    double lastShown; // < 0: none yet
    bool fills;
};

class AdFillRhythmCases : public ::testing::TestWithParam<FillCase> {};

// The rhythm and the settings are built anew for each row, so no earlier card or switch carries
// over. The banner and the rewarded video are asked with the same arguments, to prove that only
// the interstitial is held back.
TEST_P(AdFillRhythmCases, InterstitialFill) {
    const FillCase& c = GetParam();
    AdSettings s;
    AdFillRhythm r;
    // A negative value skips this call, which leaves the rhythm in its state of having shown
    // nothing.
    if (c.lastShown >= 0) r.interstitialShown(c.lastShown);
    EXPECT_EQ(r.fills(s, AdKind::Interstitial, c.at, c.earned), c.fills) << c.what;
    EXPECT_TRUE(r.fills(s, AdKind::Banner, c.at, c.earned)) << "the banner stays: " << c.what;
    EXPECT_TRUE(r.fills(s, AdKind::RewardedVideo, c.at, c.earned)) << c.what;
    // The switch is turned off on the same objects, so even rows where all three kinds filled a
    // moment ago must now refuse.
    s.fill = false;
    for (AdKind k : {AdKind::Banner, AdKind::Interstitial, AdKind::RewardedVideo})
        EXPECT_FALSE(r.fills(s, k, c.at, c.earned)) << "no fill at all: " << c.what;
}

// The rows sit on both sides of each limit. 119.9 is refused and 120 fills, so the first limit
// includes its own second. With the last card at 240, a request at 300 is only 60 s later and is
// refused, while 420 is exactly 180 s later and fills. The row at 500 shows that time alone is not
// enough.
INSTANTIATE_TEST_SUITE_P(AdRhythm, AdFillRhythmCases,
                         ::testing::Values(FillCase{"first minute, level 1 won", 60, true, -1, false},
                                           FillCase{"just before two minutes", 119.9, true, -1, false},
                                           FillCase{"two minutes, level 1 not won", 500, false, -1, false},
                                           FillCase{"two minutes, level 1 won", 120, true, -1, true},
                                           FillCase{"a minute after the last one", 300, true, 240, false},
                                           FillCase{"three minutes after the last one", 420, true, 240,
                                                    true}));

// A game whose HUD-like caller asks for an interstitial every few seconds, as levels do.
struct Session {
    std::unique_ptr<Game> game;
    AdService* service = nullptr;
    int shown = 0;
    explicit Session(bool noAds = false) {
        GameOptions o;
        o.assetsDir = PINFALL_FIXTURES;
        o.noAds = noAds;
        game = std::make_unique<Game>(registry(), o);
        game->setErrorSink([](const std::string& m) { ADD_FAILURE() << "game error: " << m; });
        service = &game->createObject("Ad Service").addComponent<AdService>();
        // The service needs a frame to start before the first request is made.
        runFrames(*game, 1);
    }
    // Plays `seconds`, asking every 5 s; the player closes each card at once.
    void play(double seconds) {
        // The last request falls 5 s before the end: play(150) asks 30 times, at 0, 5 and so on up
        // to 145.
        for (double t = 0; t < seconds; t += 5) {
            // A request shows what an earlier one loaded and then starts a fresh load, so a fill
            // is seen one request later.
            service->ShowInterstitial();
            if (game->ads().interstitialShowing()) {
                ++shown;
                game->ads().closeInterstitial();
            }
            runSeconds(*game, 5);
        }
    }
    std::vector<std::string> ops() const {
        std::vector<std::string> out;
        for (const AdCall& c : game->ads().calls())
            out.push_back(c.op);
        return out;
    }
};

TEST(AdRhythm, NoCardBeforeLevelOneIsWonNorInTheFirstTwoMinutesThenOnePerThreeMinutes) {
    Session s;
    s.play(150);
    EXPECT_EQ(s.shown, 0) << "level 1 not won yet";
    EXPECT_TRUE(
        s.game->log().contains("HandleInterstitialFailedToLoad event received with message: No fill"));
    EXPECT_TRUE(s.game->ads().bannerVisible()) << "the banner is not capped";
    // Key "1" set to 1 is what counts as level 1 won.
    s.game->settings().setInt("1", 1);
    s.play(600);
    // The request at 150 s starts the first load that can fill, so the first card comes near 155
    // s. The next ones come a little over 180 s apart, near 340, 525 and 710 s. A fifth would fall
    // after the end at 750 s.
    EXPECT_EQ(s.shown, 4) << "from 150 s on, one at most per 180 s over 600 s";

    Session fresh;
    fresh.game->settings().setInt("1", 1);
    fresh.play(115);
    EXPECT_EQ(fresh.shown, 0) << "two minutes of grace even once level 1 is won";
    // These requests come near 115, 120, 125 and 130 s. A load begun once 120 s have passed can
    // fill and is shown by the request after it; the spacing then rules out a second card.
    fresh.play(20);
    EXPECT_EQ(fresh.shown, 1);
}

TEST(AdRhythm, NoAdsFillsNothingButTheGameMakesTheSameCalls) {
    Session with;
    Session without(true);
    with.game->settings().setInt("1", 1);
    without.game->settings().setInt("1", 1);
    // 200 s goes past the first two minutes, so the session with ads does show a card and the
    // comparison below means something.
    with.play(200);
    without.play(200);
    EXPECT_EQ(without.shown, 0);
    EXPECT_FALSE(without.game->ads().bannerVisible());
    EXPECT_TRUE(without.game->log().contains("HandleFailedToReceiveAd event received with message: No fill"));
    EXPECT_GT(with.shown, 0);
    // Only what the SDK was asked, never whether it had fill, shapes the game's calls.
    std::vector<std::string> a = with.ops(), b = without.ops();
    // A show needs a loaded ad, so it can occur in one session and not the other. It is left out,
    // and the number of all other calls must match.
    auto notShow = [](const std::string& op) { return op != "InterstitialAd.show"; };
    EXPECT_EQ(std::count_if(a.begin(), a.end(), notShow), std::count_if(b.begin(), b.end(), notShow));
}

TEST(AdRhythm, TheBackKeyClosesACardAndIsTakenOnlyThen) {
    Session s;
    everyLoadFills(s.game->ads()).setLoadDelay(0);
    EXPECT_FALSE(AdOverlay::takesBackKey(*s.game)) << "no card: the game gets the key";
    // This request only starts a load that fills without delay. The two frames deliver it, and the
    // second request puts it on screen.
    s.service->ShowInterstitial();
    runFrames(*s.game, 2);
    s.service->ShowInterstitial();
    ASSERT_TRUE(s.game->ads().interstitialShowing());
    // The call is a question and an action in one: it returns true and closes the card. Asking it
    // twice for one key press would therefore give two different answers.
    EXPECT_TRUE(AdOverlay::takesBackKey(*s.game));
    EXPECT_FALSE(s.game->ads().interstitialShowing());
    EXPECT_FALSE(AdOverlay::takesBackKey(*s.game)) << "one key, one card";
}

} // namespace
} // namespace pf::test
