// Aiming tells the truth: the ball's drawn reach is the launch cap, the preview shows most of a second of
// flight, and every level's slingshot lets a full pull in every aiming direction end where a finger can.
#include <gtest/gtest.h>

#include <cmath>

#include "core/FingerArea.h"
#include "core/PlayerController1New.h"
#include "core/TrajectoryNew2.h"
#include "core/Vocabulary.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/platform/AdSdk.h"
#include "engine/render/SpriteRenderer.h"
#include "tests/TestGame.h"
#include "tools/LevelSolver.h"

namespace pf::test {
namespace {

// Loads the sling scene and runs it for 30 frames, half a second, before a test reads anything.
// The accessors look the ball up by its tag on each call, so they keep no pointer between frames.
struct Rig {
    std::unique_ptr<Game> game = makeGame(1, gameAssets());
    Rig() {
        game->loadSceneFileNow(fixture("scenes/sling.json"));
        runFrames(*game, 30);
    }
    GameObject& ball() { return *game->findWithTag(vocab::kPlayer); }
    PlayerController1New& pc() { return *ball().getComponent<PlayerController1New>(); }
    TrajectoryNew2& preview() { return *ball().getComponent<TrajectoryNew2>(); }
    // One call is one frame of 1/60 s: a press when `down`, otherwise a move that leaves the
    // pointer as it was, held or not. Releasing is left to the test.
    void pointer(Vec2 at, bool down) {
        game->input().beginFrame();
        if (down)
            game->input().pointerDown(game->worldToScreen(Vec3(at)));
        else
            game->input().pointerMove(game->worldToScreen(Vec3(at)));
        game->frame(1 / 60.0f);
    }
};

// The parameter is the pull's length as a share of `maxStretch`; above 1 the finger goes past the
// reach.
class PullShare : public ::testing::TestWithParam<float> {};

// The drawn stretch and the launch speed are both measured as shares of their full value. A share
// of 0.7 must give 0.7 for both, while 1.4 must give 1 for both.
TEST_P(PullShare, FullPowerExactlyWhenTheBallReachesTheEndOfItsReach) {
    const float share = GetParam();
    Rig r;
    ASSERT_FLOAT_EQ(r.pc().maxStretch, r.preview().maxStretch) << "one reach for the ball and the launch";
    const Vec2 rest = r.ball().position().xy();
    const Vec2 dir = Vec2{-2, -1}.normalized();
    r.pointer(rest, true);
    // Ten even steps, one a frame. At a share of 1.4 the pointer is at 0.98 of the reach on step 7
    // and at 1.12 on step 8, so it crosses the end while moving.
    for (int i = 1; i <= 10; ++i)
        r.pointer(rest + dir * (share * r.pc().maxStretch * static_cast<float>(i) / 10), false);
    r.pointer(rest + dir * (share * r.pc().maxStretch), false); // the body follows a step behind
    // Measured before the release, because the frame after it sends the ball off.
    const float drawn = distance(r.ball().position().xy(), r.pc().midPos) / r.pc().maxStretch;
    r.game->input().beginFrame();
    // Released where the pointer already is, so that the release does not alter the pull.
    r.game->input().pointerUp(r.game->input().pointerScreen());
    r.game->frame(1 / 60.0f);
    const TrajectoryNew2& t = r.preview();
    // The speed of a full pull: stretch times power is the impulse, and dividing by the mass gives
    // the velocity.
    const float top = t.maxStretch * t.power / r.ball().getComponent<Rigidbody2D>()->mass();
    // The ball leaves against the pull, so `-dir.x` is positive, about 0.894. Only x is compared,
    // since gravity already changes y within the launch frame.
    const float launched = r.ball().getComponent<Rigidbody2D>()->velocity().x / (-dir.x * top);
    const float expected = std::min(share, 1.0f);
    EXPECT_NEAR(drawn, expected, 0.02f) << "where the ball is drawn";
    EXPECT_NEAR(launched, expected, 0.02f) << "the power it leaves with";
    EXPECT_GE(top, 10.0f) << "fast enough to reach the top of the screen";
}

INSTANTIATE_TEST_SUITE_P(Aiming, PullShare, ::testing::Values(0.7f, 0.9f, 1.0f, 1.4f));

TEST(Aiming, ThePreviewShowsMoreThanHalfASecondOfFlightFadingAlongThePath) {
    Rig r;
    const Vec2 rest = r.ball().position().xy();
    r.pointer(rest, true);
    r.pointer(rest + Vec2{-1, -0.8f}, false);
    const TrajectoryNew2& t = r.preview();
    // The dots are 0.01 s apart, so this asks for at least 60 of them.
    EXPECT_GE(0.01 * t.numOfTrajectoryPoints, 0.6);
    std::vector<GameObject*> dots;
    // Keeps the order of the path, so the front is the dot nearest the ball in time and the back
    // the farthest.
    for (const auto& d : t.trajectoryPoints)
        if (GameObject* o = d.get(); o && o->activeSelf()) dots.push_back(o);
    ASSERT_EQ(static_cast<int>(dots.size()), t.numOfTrajectoryPoints);
    auto alpha = [](GameObject* o) { return o->getComponent<SpriteRenderer>()->color.a; };
    EXPECT_GT(alpha(dots.front()), 0.9f);
    EXPECT_LT(alpha(dots.back()), 0.4f);
    EXPECT_LT(dots.back()->lossyScale().x, dots.front()->lossyScale().x * 0.6f) << "and smaller";
    for (size_t i = 1; i < dots.size(); ++i)
        EXPECT_LE(alpha(dots[i]), alpha(dots[i - 1]));
    // The first and last dots are where the launch would carry the ball 0.01 s and 0.6 s on.
    const float g = 9.81f;
    // The pull runs from the pointer to `initialPos` and is not capped here, so this holds only
    // for a pull within `maxStretch`.
    Vec2 v =
        (t.initialPos - r.game->pointerWorld()) * (t.power / r.ball().getComponent<Rigidbody2D>()->mass());
    Vec2 start = r.ball().position().xy();
    // With 60 dots this is 0.6 s, in which gravity alone takes the last dot down by 0.5 * 9.81 *
    // 0.36, about 1.77 units.
    const double last = 0.01 * t.numOfTrajectoryPoints;
    Vec3 want{start.x + v.x * static_cast<float>(last),
              start.y + v.y * static_cast<float>(last) - 0.5f * g * static_cast<float>(last * last), 2};
    EXPECT_LT(distance(dots.back()->position().xy(), want.xy()), 0.02f);
}

// The pointer held still: the dots must still go with a ball that is turned or moved under them.
TEST(Aiming, TheDotsFollowTheBallTurnedOrMovedWhileThePullHoldsStill) {
    Rig r;
    const Vec2 rest = r.ball().position().xy();
    const Vec2 held = rest + Vec2{-1, -0.8f};
    r.pointer(rest, true);
    for (int i = 0; i < 4; ++i) r.pointer(held, false);
    const TrajectoryNew2& t = r.preview();
    auto& rb = *r.ball().getComponent<Rigidbody2D>();
    auto shown = [&] {
        std::vector<GameObject*> dots;
        for (const auto& d : t.trajectoryPoints)
            if (GameObject* o = d.get(); o && o->activeSelf()) dots.push_back(o);
        return dots;
    };
    // Worked out once: the velocity depends on the pointer and `initialPos`, so turning or moving
    // the ball must shift only the path's start.
    const Vec2 v = (t.initialPos - held) * (t.power / rb.mass());
    const float g = r.game->physics().gravity().magnitude();
    // Checks position and heading against free flight from where the ball is now. A failed ASSERT
    // leaves only this lambda, and the test goes on to its next step.
    auto expectOnThePath = [&](const char* when) {
        const std::vector<GameObject*> dots = shown();
        ASSERT_EQ(static_cast<int>(dots.size()), t.numOfTrajectoryPoints) << when;
        const Vec2 start = r.ball().position().xy();
        // The step visits just the first and last dots: 0 and 59 when there are 60.
        for (size_t i = 0; i < dots.size(); i += dots.size() - 1) {
            // Dot 0 is already 0.01 s along the path, not on the ball.
            const float at = 0.01f * static_cast<float>(i + 1);
            const Vec2 want{start.x + v.x * at, start.y + v.y * at - 0.5f * g * at * at};
            EXPECT_LT(distance(dots[i]->position().xy(), want), 1e-3f) << when << ", dot " << i;
            // Each dot is turned along the path, by the angle of the velocity at its moment.
            const float turn = std::atan2(v.y - at * g, v.x) * kRad2Deg;
            // `remainder` folds the difference into -180 to 180, so 350 and -10 degrees count as
            // equal.
            EXPECT_NEAR(std::remainder(dots[i]->eulerAngles().z - turn, 360.0f), 0, 0.01f) << when << ", dot " << i;
        }
    };
    expectOnThePath("held still");
    rb.setRotation(40);
    r.pointer(held, false);
    ASSERT_NEAR(std::remainder(r.ball().eulerAngles().z - 40, 360.0f), 0, 0.5f) << "the ball stays turned";
    expectOnThePath("the ball turned");
    rb.setPosition(rb.position() + Vec2{0.3f, 0.2f});
    r.pointer(held, false);
    expectOnThePath("the ball moved");
    r.pointer(held, false);
    expectOnThePath("the ball still");
}

TEST(Aiming, TheFingerAreaIsTheScreenAboveTheBanner) {
    const FingerArea area = fingerArea();
    const FingerArea screen = levelScreen();
    // At this scale the 1080 by 1920 screen is 5.625 by 10 units.
    const float banner = AdSdk::smartBannerHeight(1080, 1920) / 192.0f; // 192 px a world unit
    EXPECT_GT(area.bottom, screen.bottom + banner);
    EXPECT_LT(area.bottom, screen.bottom + banner + 0.1f);
    EXPECT_GT(area.left, screen.left);
    EXPECT_LT(area.right, screen.right);
    EXPECT_LT(area.top, screen.top);
    EXPECT_FALSE(pullEndsOnScreen({-1, -3}, {0, -1.25f})) << "a pull ending on the banner is not on screen";
    EXPECT_TRUE(pullEndsOnScreen({-1, -3}, {0, -1.1f}));
}

TEST(Aiming, EveryLevelLetsAFullPullInEveryAimingDirectionEndAboveTheBanner) {
    std::vector<std::string> bad;
    auto g = makeGame(1, gameAssets());
    // Error lines are dropped, so one printed while a level loads does not fail this test.
    g->setErrorSink([](const std::string&) {});
    g->loadBuildList();
    for (int level = 1; level <= 306; ++level) {
        g->loadSceneNow(std::to_string(level)); // as authored: the ball waits where the rig holds it
        GameObject* ball = g->findWithTag(vocab::kPlayer);
        auto* pc = ball ? ball->getComponent<PlayerController1New>() : nullptr;
        // A level without a slingshot ball has no pull to check.
        if (!pc) continue;
        const Vec2 from = ball->position().xy();
        for (int a = kAimFrom; a <= kAimTo; ++a) {
            const float rad = static_cast<float>(a) * kDeg2Rad;
            // The pull is opposite to the aim: aiming at 0 degrees pulls straight left, at 90
            // straight down.
            const Vec2 pull = Vec2{-std::cos(rad), -std::sin(rad)} * pc->maxStretch;
            if (!fingerArea().contains(from + pull)) {
                bad.push_back("level " + std::to_string(level) + " at " + std::to_string(a) + " degrees");
                // One entry a level, with its first failing angle, so `bad.size()` counts levels.
                break;
            }
        }
    }
    // The message is built only on failure, when `bad` has a front to read.
    EXPECT_TRUE(bad.empty()) << bad.size() << " levels, first " << bad.front();
}

} // namespace
} // namespace pf::test
