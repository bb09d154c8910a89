// The simulated player: it reads solutions, replays them exactly when it makes no error, is the same for a
// seed on any number of threads, and wins every teaching level often enough with a person's error.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "app/Startup.h"
#include "core/Vocabulary.h"
#include "engine/InputScript.h"
#include "engine/physics/Rigidbody2D.h"
#include "mechanisms/Flipper.h"
#include "tests/TestGame.h"
#include "tools/HumanPlay.h"

namespace pf::test {
namespace {

std::vector<RecordedShot> solutionOf(const std::string& level) {
    std::ifstream in(gameAssets() + "/solutions/" + level + ".txt");
    std::stringstream text;
    text << in.rdbuf();
    return readShots(text.str(), level + ".txt");
}

TEST(HumanPlay, ReadsTheShotsAndTapsOfASolution) {
    auto shots =
        readShots("# two shots\n1.2000 shot -1.2 -2.6 -0.9 -1.1 0.3\n2.5000 press 0.4 1.2\n2.5333 release\n"
                  "6.0 shot -1.2 -2.6 -1.0 -1.0\n");
    ASSERT_EQ(shots.size(), 2u);
    EXPECT_DOUBLE_EQ(shots[0].at, 1.2);
    EXPECT_FLOAT_EQ(shots[0].end().x, -2.1f);
    EXPECT_NEAR(shots[0].tapAfter, 1.3, 1e-9);
    EXPECT_NEAR(shots[0].tapHold, 0.0333, 1e-9);
    EXPECT_FLOAT_EQ(shots[0].tapPos.y, 1.2f);
    EXPECT_LT(shots[1].tapAfter, 0) << "no tap";
    EXPECT_DOUBLE_EQ(shots[1].drag, 0.3) << "the script's default drag";
    EXPECT_THROW(readShots("1.0 shot 1 2\n"), InputScriptError);
}

TEST(HumanPlay, WithoutErrorItWinsLikeTheRecordedReplay) {
    HumanOptions exact;
    exact.trials = 2;
    exact.aimSigma = 0;
    exact.maxLate = 0;
    exact.maxTapLate = 0;
    for (const char* level : {"7", "12", "13"}) // a shot and a tap, two shots, a shot and the flipper's tap
        EXPECT_EQ(playLikeAHuman(registry(), gameAssets(), level, solutionOf(level), exact).wins, 2)
            << "level " << level;
}

TEST(HumanPlay, TheSameSeedGivesTheSameReportOnAnyNumberOfThreads) {
    HumanOptions o;
    o.trials = 12;
    o.seed = 7;
    o.threads = 1;
    HumanReport one = playLikeAHuman(registry(), gameAssets(), "5", solutionOf("5"), o);
    o.threads = 4;
    HumanReport four = playLikeAHuman(registry(), gameAssets(), "5", solutionOf("5"), o);
    EXPECT_EQ(one.wins, four.wins);
    EXPECT_GT(one.wins, 0);
    EXPECT_LT(one.wins, 12) << "the error is felt";
}

// A person taps the flipper once the ball lies on it, not while it still bounces about: from rest the
// kick is the same every time, which is what a player can repeat.
TEST(HumanPlay, TheFlippersCueWaitsUntilTheBallLiesStill) {
    auto g = makeGame(1, gameAssets());
    g->setErrorSink([](const std::string&) {});
    startGame(*g, "13");
    // Level 13's shot without its tap: the ball comes down onto the paddle and rolls to the stopper.
    InputScriptPlayer shot(InputScript::parse("1.2000 shot -1.2000 -2.6099 -1.5447 -0.5930 0.3\n", "13"));
    int nearAndMoving = 0, cued = -1;
    for (int i = 0; i < 5 * 60 && cued < 0; ++i) {
        shot.apply(*g, i / 60.0);
        g->frame(1 / 60.0f);
        if (i < 100) continue; // the shot has left
        auto* flipper = g->findObjectOfType<Flipper>();
        ASSERT_NE(flipper, nullptr);
        for (GameObject* ball : g->findAllWithTag(vocab::kPlayer)) {
            auto* rb = ball->getComponent<Rigidbody2D>();
            if (!rb || distance(ball->position().xy(), flipper->flipper->position()) >= 0.8f) continue;
            if (tapCue(*g)) {
                EXPECT_LT(rb->velocity().magnitude(), 0.05f) << "frame " << i;
                cued = i;
            } else if (rb->velocity().magnitude() > 0.5f) {
                ++nearAndMoving;
            }
        }
    }
    EXPECT_GT(cued, 0) << "the ball comes to rest on the paddle";
    EXPECT_GT(nearAndMoving, 0) << "before that it moved on the paddle uncued";
}

class TeachingLevelsForAPerson : public ::testing::TestWithParam<int> {};

// Pulls scattered by 20 px of a 1080 x 1920 screen and shots up to half a second late still win each
// teaching level at least 40% of the time within its balls.
TEST_P(TeachingLevelsForAPerson, WinAtLeastFourTimesInTen) {
    const std::string level = std::to_string(GetParam());
    HumanOptions o;
    o.threads = 2;
#if defined(PINFALL_SANITIZED)
    // Under the sanitizers a few trials show the player runs cleanly; the figure is the normal build's.
    o.trials = 6;
    const double least = 1.0 / 6;
#else
    o.trials = 60;
    const double least = 0.4;
#endif
    HumanReport r = playLikeAHuman(registry(), gameAssets(), level, solutionOf(level), o);
    EXPECT_GE(r.winRate(), least) << "level " << level << ": won " << r.wins << " of " << r.trials;
}

INSTANTIATE_TEST_SUITE_P(Levels, TeachingLevelsForAPerson, ::testing::Range(1, 21),
                         [](const auto& info) { return "Level" + std::to_string(info.param); });

} // namespace
} // namespace pf::test
