// The level HUD as every level carries it: counters, result panels, stars, restarts, the back key.
#include <gtest/gtest.h>

#include "ads/AdService.h"
#include "ads/Rewards.h"
#include "core/GameManagerNew.h"
#include "core/PlayerController1New.h"
#include "core/Vocabulary.h"
#include "engine/anim/Animator.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/platform/AdSdk.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIText.h"
#include "flow/ButtonCanvas.h"
#include "tests/flow/FlowGame.h"

namespace pf::test {
namespace {

// Runs real levels and checks the HUD by what it shows and by what it leaves in the settings, the
// log and the ad calls. Each test starts a game of its own and runs it for a moment, then changes
// the level's counts, calls a HUD handler directly or sends input, and runs more frames where the
// effect needs them. The HUD and the level are found by tag and belong to the loaded scene, so a
// test that reloads must look them up again. Settings outlive a scene load, which is what the
// counter tests rely on.
ButtonCanvas& hudOf(Game& g) {
    return *g.findComponentWithTag<ButtonCanvas>(vocab::kButtonCanvas);
}
GameManagerNew& levelOf(Game& g) {
    return *g.findComponentWithTag<GameManagerNew>(vocab::kGameManager);
}

// Counts over the whole call record, and a level's own start may already have asked for one, so
// callers compare the numbers before and after a step.
size_t interstitialRequests(Game& g) {
    auto calls = g.ads().calls();
    return static_cast<size_t>(
        std::count_if(calls.begin(), calls.end(), [](auto& c) { return c.op == "InterstitialAd"; }));
}

// A star counts as lit when its component is enabled; each adds 0 or 1 to the sum.
int litStars(ButtonCanvas& hud) {
    int n = 0;
    for (auto& s : hud.stars)
        n += s->enabled();
    return n;
}

TEST(Hud, CountersShowTheLiveCountsEveryFrame) {
    FlowGame g("1");
    runFrames(*g, 2);
    ButtonCanvas& hud = hudOf(*g);
    EXPECT_EQ(hud.levelNumber->text, "Level 1");
    EXPECT_EQ(hud.ballsText->text, "X   3");
    EXPECT_EQ(hud.pinsText->text, "X   3") << "the pins counted themselves in";
    // The counts are written past the game rules to show that the text follows them as they are:
    // -1 is printed as -1, not held at 0.
    levelOf(*g).noOfBalls = -1;
    levelOf(*g).noOfPins = 12;
    runFrames(*g, 1);
    EXPECT_EQ(hud.ballsText->text, "X   -1");
    EXPECT_EQ(hud.pinsText->text, "X   12");
    levelOf(*g).noOfBalls = 2;
    levelOf(*g).noOfPins = -1;
    runFrames(*g, 1);
    EXPECT_EQ(hud.ballsText->text, "X   2");
    EXPECT_EQ(hud.pinsText->text, "X   -1");
}

TEST(Hud, TheLevelStartAsksForAnInterstitialAndTheBanner) {
    FlowGame g("2");
    runFrames(*g, 1);
    AdService* ads = g->instance<AdService>();
    ASSERT_NE(ads, nullptr) << "a level started directly has the ad service of the menus";
    // The first start may have put the banner up already. Hidden here, it can only be visible at
    // the end if the second start asked for it.
    ads->hideBanner();
    size_t before = interstitialRequests(*g);
    g->loadScene("2");
    runSeconds(*g, 1.5);
    EXPECT_EQ(interstitialRequests(*g), before + 1);
    EXPECT_TRUE(g->ads().bannerVisible());
}

TEST(Hud, WinLightsAsManyStarsAsSavedAndRecordsTheLevel) {
    struct Case {
        // The last two lie outside the range of the three stars: a saved 4 lights the three there
        // are, and -1 lights none.
        int stars, lit;
    } cases[] = {{0, 0}, {1, 1}, {2, 2}, {3, 3}, {4, 3}, {-1, 0}};
    for (auto c : cases) {
        FlowGame g("4");
        runFrames(*g, 1);
        ButtonCanvas& hud = hudOf(*g);
        // Win reads the saved number, so it has to be stored before the call.
        g->settings().setInt(vocab::kStars, c.stars);
        hud.Win();
        EXPECT_TRUE(hud.winPanel->activeSelf());
        EXPECT_EQ(litStars(hud), c.lit) << "Stars = " << c.stars;
        // The level is recorded under its scene name, even when no star was earned.
        EXPECT_EQ(g->settings().getInt("4"), 1) << "level 4 passed";
    }
}

TEST(Hud, AWinAfterTheLosePanelShowsNothingAndRecordsNothing) {
    FlowGame g("3");
    runFrames(*g, 1);
    ButtonCanvas& hud = hudOf(*g);
    // With three stars saved, a count of 0 below means that the win was turned down, not that
    // there was nothing to light.
    g->settings().setInt(vocab::kStars, 3);
    size_t before = interstitialRequests(*g);
    hud.Fail();
    hud.Win();
    EXPECT_TRUE(hud.losePanel->activeSelf());
    EXPECT_FALSE(hud.winPanel->activeSelf());
    EXPECT_EQ(litStars(hud), 0);
    EXPECT_EQ(g->settings().getInt("3"), 0) << "not recorded as passed";
    EXPECT_EQ(interstitialRequests(*g), before + 2) << "both still ask for an interstitial";
    hud.Fail();
    EXPECT_TRUE(hud.losePanel->activeSelf());
}

TEST(Hud, AfterALossFailRunsEveryFrameAndEachCallAsksForAnInterstitial) {
    FlowGame g("1");
    g->ads().setLoadDelay(100); // none of them ever loads
    runFrames(*g, 1);
    levelOf(*g).noOfBalls = 0; // out of balls with three pins standing
    // Taken after the level's start, whose own request may have logged the same line; only the
    // difference belongs to the losses.
    size_t before = g->log().count("Interstitial is not ready yet");
    runSeconds(*g, 4);
    size_t fails = g->log().count("GameOver");
    // A single call would give 1. The bound of 50 tells a call in every frame from that, and
    // leaves room for the delay before the first one.
    EXPECT_GT(fails, 50u) << "one lose routine ends in every frame from popupDelay after the first check";
    EXPECT_EQ(g->log().count("Interstitial is not ready yet") - before, fails)
        << "each call replaces the interstitial before it could load";
    ButtonCanvas& hud = hudOf(*g);
    EXPECT_TRUE(hud.losePanel->activeSelf());
    EXPECT_FALSE(hud.winPanel->activeSelf());
}

// Takes the place of the real hook and notes the zone of each call instead of showing an ad. The
// empty awake keeps the base class's own setup from running.
class CountingRewards : public Rewards {
  public:
    std::vector<std::string> zones;
    void awake() override {}
    void ShowAd(const std::string& zone) override { zones.push_back(zone); }
};

TEST(Hud, EveryThirdRestartCallsTheRewardsHook) {
    FlowGame g("5");
    runFrames(*g, 1);
    // Stand in for the surviving hook, which is found first as long as it is active.
    g->instance<Rewards>()->gameObject().setActive(false);
    GameObject& o = g->createObject("Counting Rewards");
    auto& hook = o.addComponent<CountingRewards>();
    // Restart loads the scene again; without this the counting object would go with the old scene
    // and its record would be lost.
    g->dontDestroyOnLoad(o);

    std::vector<int> read;
    for (int i = 0; i < 3; ++i) {
        read.push_back(g->settings().getInt(vocab::kAdOnFail));
        // Looked up anew in each round, since the HUD of the round before went with its scene.
        hudOf(*g).Restart();
        runFrames(*g, 2);
        EXPECT_EQ(g->activeSceneName(), "5") << "the same level again";
    }
    // The counter is read before each restart: 0, 1, 2, and the third restart puts it back to 0.
    // The single entry in the hook's list shows that only one of the three called it.
    EXPECT_EQ(read, (std::vector<int>{0, 1, 2}));
    EXPECT_EQ(hook.zones, std::vector<std::string>{""});
    EXPECT_EQ(g->settings().getInt(vocab::kAdOnFail), 0);
}

TEST(Hud, TheBackKeyRecordsTheLevelAndOpensLevelSelection) {
    FlowGame g("12");
    runFrames(*g, 3);
    g.press(Key::Escape);
    // Must be read before another frame runs: the selection screen sets the number back to 0 in
    // its first one.
    EXPECT_EQ(g->settings().getInt(vocab::kLevelNumber), 12);
    EXPECT_EQ(g->activeSceneName(), vocab::kLevelSelectionScene);
    runFrames(*g, 1);
    EXPECT_EQ(g->settings().getInt(vocab::kLevelNumber), 0) << "the selection screen consumed it";
}

TEST(Hud, InfoPanelComesIntoViewAndTheFirstTouchAfterThatSlidesItAway) {
    FlowGame g("1");
    runFrames(*g, 2);
    Animator& info = *hudOf(*g).infoPanel;
    ASSERT_EQ(info.currentStateName(), "UIInfoPanelMovingDown");
    Vec2 empty{static_cast<float>(g->screenWidth()) * 0.7f, static_cast<float>(g->screenHeight()) * 0.5f};
    g.tap(empty);
    EXPECT_NE(info.currentStateName(), "UIInfoPanelMovingUp")
        << "a touch while it is still coming does nothing";
    runSeconds(*g, 1);
    ASSERT_EQ(info.currentStateName(), "UIInfoPanelDown");
    RectTransform& panel = *info.gameObject().findChild("Panel")->getComponent<RectTransform>();
    // Screen y grows upwards, so a top edge below the screen height means that the panel is in
    // view; later, a bottom edge at or above that height means that all of it is gone.
    EXPECT_LT(panel.screenRect().top(), static_cast<float>(g->screenHeight()))
        << "in view, under the top bar";
    g.tap(empty);
    runSeconds(*g, 0.5);
    EXPECT_EQ(info.currentStateName(), "UIInfoPanelUp");
    EXPECT_GE(panel.screenRect().y, static_cast<float>(g->screenHeight())) << "slid off the top";
    hudOf(*g).ShowPlayerInfo();
    runSeconds(*g, 1);
    EXPECT_EQ(info.currentStateName(), "UIInfoPanelDown");
}

// One way of leaving level 5: the handler to call, the scene it must lead to and the counter it
// must leave.
struct StepCase {
    const char* name;
    void (ButtonCanvas::*op)();
    const char* to;
    int adOnNext; ///< the counter after the step
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// StepCase; without it a failure would print the raw bytes of the case.
void PrintTo(const StepCase& k, std::ostream* os) {
    *os << k.name;
}

class LevelSteps : public ::testing::TestWithParam<StepCase> {};

TEST_P(LevelSteps, LoadTheNeighbouringBuildPosition) {
    const StepCase& k = GetParam();
    FlowGame g("5");
    runFrames(*g, 1);
    (hudOf(*g).*k.op)();
    runFrames(*g, 2);
    EXPECT_EQ(g->activeSceneName(), k.to);
    // Next and Forward both lead from 5 to 6, but only Next moves the counter.
    EXPECT_EQ(g->settings().getInt(vocab::kAdOnNext), k.adOnNext);
    EXPECT_EQ(g->settings().getInt(vocab::kAdOnFail), 0);
}

INSTANTIATE_TEST_SUITE_P(Hud, LevelSteps,
                         ::testing::Values(StepCase{"Next", &ButtonCanvas::Next, "6", 1},
                                           StepCase{"Forward", &ButtonCanvas::Forward, "6", 0},
                                           StepCase{"Backward", &ButtonCanvas::Backward, "4", 0}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Hud, TheNextLevelCounterRunsZeroOneTwoAndBack) {
    FlowGame g("5");
    runFrames(*g, 1);
    std::vector<int> read;
    for (int i = 0; i < 4; ++i) {
        read.push_back(g->settings().getInt(vocab::kAdOnNext));
        hudOf(*g).Next();
        runFrames(*g, 2);
    }
    // The third step finds 2 and sets the counter back, so the fourth reads 0 again. Four steps
    // from level 5 end at 9.
    EXPECT_EQ(read, (std::vector<int>{0, 1, 2, 0}));
    EXPECT_EQ(g->activeSceneName(), "9");
}

TEST(Hud, ABallBackInThePouchShowsTheFreeBallNoticeForAMoment) {
    FlowGame g("1");
    runSeconds(*g, 1.2);
    ButtonCanvas& hud = hudOf(*g);
    GameObject& ball = *g->findWithTag("Player");
    auto& pc = *ball.getComponent<PlayerController1New>();
    auto screen = [&](Vec2 w) { return g->worldToScreen(Vec3(w)); };
    // Kept before the drag, because the pull is measured from where the ball lay, not from where
    // it has been dragged to.
    Vec2 rest = ball.position().xy();
    g->input().beginFrame();
    g->input().pointerDown(screen(rest));
    g->frame(1 / 60.0f);
    for (int i = 1; i <= 10; ++i) {
        g->input().beginFrame();
        // The pull grows over ten frames: at i = 5 the pointer is at (-0.45, -0.15) from the rest
        // point, at i = 10 at the full (-0.9, -0.3).
        g->input().pointerMove(screen(rest + Vec2(-0.9f, -0.3f) * (static_cast<float>(i) / 10)));
        g->frame(1 / 60.0f);
    }
    g->input().beginFrame();
    g->input().pointerUp(screen(rest + Vec2(-0.9f, -0.3f)));
    g->frame(1 / 60.0f);
    ASSERT_TRUE(pc.freeBallCheck) << "a shot";
    runSeconds(*g, 0.7); // the pouch listens again releaseTime + 0.5 s after the shot
    EXPECT_FALSE(hud.freeball->activeSelf());
    auto& rb = *ball.getComponent<Rigidbody2D>();
    // The ball is stopped and put into the pouch by hand; with its speed left on, it could fly out
    // again before the pouch noticed it.
    rb.setVelocity({0, 0});
    rb.setPosition(pc.patch->position().xy());
    runFrames(*g, 2);
    ASSERT_TRUE(g->log().contains("FreeBall"));
    EXPECT_TRUE(hud.freeball->activeSelf());
    // With the two frames above, about 1.03 s have passed here, still short of 1.1; the next 0.2 s
    // go beyond it.
    runSeconds(*g, 1.0);
    EXPECT_TRUE(hud.freeball->activeSelf()) << "shown for 1.1 s";
    runSeconds(*g, 0.2);
    EXPECT_FALSE(hud.freeball->activeSelf());
}

} // namespace
} // namespace pf::test
