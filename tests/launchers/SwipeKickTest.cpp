// The swipe kick: the stroke's heading, its bulges as sideways pushes at their times, the steady push.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "engine/physics/Rigidbody2D.h"
#include "launchers/PlayerController2.h"
#include "tests/launchers/LauncherTestSupport.h"

namespace pf::test {
namespace {

// Checks how PlayerController2 turns a pointer stroke into a kick. Strokes are built in screen
// pixels by stroke and a bend function, and are either handed straight to strokeBulges or drawn a
// point a frame by SwipeKick::swipe. A kick logs its heading and one "Curve" line per bulge, then
// "Swaying" each time a bulge pushes, so the tests read those lines for what happened and the
// body's velocity for its effect. Times are counted from the frame in which the kick was logged,
// and the sways are measured in units of curveAfter.
constexpr float kPi = 3.14159265f;

/// A stroke in screen pixels: n + 1 points from `from` to `to`, bent off the straight line by
/// bend(s) pixels to the left of the heading at the share s of the way (0 to 1).
std::vector<Vec2> stroke(Vec2 from, Vec2 to, int n, const std::function<float(float)>& bend) {
    // Turning the heading a quarter anticlockwise gives its left: (200, 0) becomes (0, 200) and
    // then (0, 1). n must be at least 1, as the share divides by it.
    Vec2 d = to - from, left = Vec2(-d.y, d.x).normalized();
    std::vector<Vec2> pts;
    for (int i = 0; i <= n; ++i) {
        float s = static_cast<float>(i) / static_cast<float>(n);
        pts.push_back(from + d * s + left * bend(s));
    }
    return pts;
}
float straight(float) {
    return 0;
}
// One bulge to the left, 40 pixels at the halfway point.
float cShape(float s) {
    return 40 * std::sin(kPi * s);
}
// 40 pixels left at a quarter of the way and 40 right at three quarters. With 8 or 16 steps a
// point falls exactly on each peak, so the expected offsets are whole.
float sShape(float s) {
    return 40 * std::sin(2 * kPi * s);
}

// offsets holds the expected bulges in stroke order, each a vector from the straight line to the
// bulge's farthest point.
struct BulgeCase {
    const char* name;
    std::vector<Vec2> points;
    std::vector<Vec2> offsets;
};

class StrokeBulges : public ::testing::TestWithParam<BulgeCase> {};

TEST_P(StrokeBulges, OneOffsetPerBulgeAtItsFarthestPoint) {
    const BulgeCase& k = GetParam();
    auto got = PlayerController2::strokeBulges(k.points, k.points.back() - k.points.front());
    ASSERT_EQ(got.size(), k.offsets.size());
    for (size_t i = 0; i < got.size(); ++i) {
        EXPECT_NEAR(got[i].x, k.offsets[i].x, 1e-3f) << "offset " << i;
        EXPECT_NEAR(got[i].y, k.offsets[i].y, 1e-3f) << "offset " << i;
    }
}

// Points within ten pixels of the line count as on it, so 9.9 makes no bulge. In
// ANearPointDoesNotEndABulge the offsets run 20, 5, -5, 30: the near points do not split the
// bulge, and only its peak of 30 is reported. A stroke ending where it began has no line to
// measure from, so distance from the first point decides and (60, 40) wins.
INSTANTIATE_TEST_SUITE_P(
    Strokes, StrokeBulges,
    ::testing::Values(
        BulgeCase{"StraightWithinTenPixels", {{0, 0}, {50, 8}, {100, -9}, {150, 9.9f}, {200, 0}}, {}},
        // Heading +x: its left is +y.
        BulgeCase{"CBulgingLeft", stroke({0, 0}, {200, 0}, 8, cShape), {{0, 40}}},
        BulgeCase{"SLeftThenRight", stroke({0, 0}, {200, 0}, 8, sShape), {{0, 40}, {0, -40}}},
        BulgeCase{"ANearPointDoesNotEndABulge",
                  {{0, 0}, {50, 20}, {100, 5}, {150, -5}, {170, 30}, {200, 0}},
                  {{0, 30}}},
        BulgeCase{"TooShortToBulge", {{0, 0}, {200, 0}}, {}},
        BulgeCase{"NoHeadingMeasuresFromTheFirstPoint", {{0, 0}, {30, 0}, {60, 40}, {0, 0}}, {{60, 40}}}),
    [](const auto& info) { return std::string(info.param.name); });

class SwipeKick : public ::testing::Test {
  protected:
    void SetUp() override {
        game = makeGame(1, gameAssets());
        game->loadSceneFileNow(fixture("scenes/kick.json"));
        runFrames(*game, 2);
        ball = game->find("Ball");
        pc = ball->getComponent<PlayerController2>();
        rb = ball->getComponent<Rigidbody2D>();
    }
    // Starts the next input frame after running this one, so pointer events set between two calls
    // are there for the following frame. The shared pointer helpers do it in the opposite order.
    void frame() {
        game->frame(1 / 60.0f);
        game->input().beginFrame();
    }
    /// Draws the stroke one point a frame and lets go; returns the game time of the frame that took the
    /// kick (the one that logged its heading).
    double swipe(const std::vector<Vec2>& pts) {
        game->input().beginFrame();
        game->input().pointerDown(pts.front());
        frame();
        for (size_t i = 1; i < pts.size(); ++i) {
            game->input().pointerMove(pts[i]);
            frame();
        }
        // Counted just before the release, so kicks already in the log are not mistaken for this
        // one. If no new heading shows up within five frames, the test fails and the time returned
        // is 0.
        size_t kicks = count("Kick overall direction: ");
        game->input().pointerUp(pts.back());
        for (int i = 0; i < 5; ++i) {
            frame();
            if (count("Kick overall direction: ") > kicks) return game->time().time;
        }
        ADD_FAILURE() << "no kick";
        return 0;
    }
    size_t count(const std::string& prefix) {
        size_t n = 0;
        // rfind with position 0 can match only at the very start of the line, and each match adds
        // 1.
        for (auto& l : game->log().lines())
            n += l.rfind(prefix, 0) == 0;
        return n;
    }
    std::vector<std::string> linesStarting(const std::string& prefix) {
        std::vector<std::string> out;
        for (auto& l : game->log().lines())
            if (l.rfind(prefix, 0) == 0) out.push_back(l);
        return out;
    }
    /// Runs until `seconds` of game time after `from`; returns the times at which "Swaying" was logged.
    std::vector<double> swaysUntil(double from, double seconds) {
        std::vector<double> at;
        // Sways logged before the call are left out.
        size_t seen = count("Swaying");
        // The small margin keeps rounding in the summed frame times from adding one more frame.
        while (game->time().time < from + seconds - 1e-6) {
            frame();
            // Two sways logged in one frame are both recorded, with the same time.
            for (size_t n = count("Swaying"); seen < n; ++seen)
                at.push_back(game->time().time - from);
        }
        return at;
    }

    std::unique_ptr<Game> game;
    GameObject* ball = nullptr;
    PlayerController2* pc = nullptr;
    Rigidbody2D* rb = nullptr;
};

TEST_F(SwipeKick, AStraightStrokeGivesItsHeadingAndASteadyPushWithoutSways) {
    swipe(stroke({200, 300}, {400, 300}, 10, straight));
    // The logged heading is the whole stroke in pixels, last point minus first, not a unit vector.
    EXPECT_EQ(linesStarting("Kick overall direction: "),
              std::vector<std::string>{"Kick overall direction: (200.0, 0.0)"});
    EXPECT_EQ(count("Curve "), 0u);
    auto sways = swaysUntil(game->time().time, 2);
    EXPECT_TRUE(sways.empty());
    Vec2 v = rb->velocity();
    EXPECT_GT(v.x, 3) << "pushed along the heading";
    EXPECT_NEAR(v.y, 0, 1e-4f);
    float before = v.x;
    runSeconds(*game, 1);
    EXPECT_GT(rb->velocity().x, before) << "still pushed";
}

struct SwayCase {
    const char* name;
    float (*shape)(float);
    std::vector<std::string> curves;
    std::vector<double> times;   ///< in units of curveAfter after the kick
    std::vector<float> sideways; ///< the sign of each push, + to the heading's left
};

class SwipeKickSways : public SwipeKick, public ::testing::WithParamInterface<SwayCase> {};

// Watches both the log and the velocity, so that a sway must come at the right time and push to
// the right side.
TEST_P(SwipeKickSways, EachBulgeIsOnePushToItsSideCurveAfterApart) {
    const SwayCase& k = GetParam();
    // Heading straight up the screen: its left is -x.
    double kick = swipe(stroke({270, 200}, {270, 520}, 16, k.shape));
    EXPECT_EQ(linesStarting("Curve "), k.curves);
    std::vector<double> at;
    std::vector<float> vx;
    size_t seen = count("Swaying");
    // Runs one curveAfter beyond the last expected sway, so a surplus one would be caught by the
    // size check.
    while (game->time().time < kick + (k.times.size() + 1) * pc->curveAfter) {
        // Read before the frame that logs the sway and compared after the following one, so the
        // difference holds the push.
        float before = rb->velocity().x;
        frame();
        if (count("Swaying") > seen) {
            ++seen;
            at.push_back((game->time().time - kick) / pc->curveAfter);
            frame(); // the push acts in the next step
            vx.push_back(rb->velocity().x - before);
        }
    }
    ASSERT_EQ(at.size(), k.times.size());
    for (size_t i = 0; i < at.size(); ++i) {
        // The tolerance is one and a half frames, converted to units of curveAfter like the times
        // themselves.
        EXPECT_NEAR(at[i], k.times[i], 1.5 / 60 / pc->curveAfter) << "sway " << i;
        // Heading up: left is -x.
        EXPECT_GT(-vx[i] * k.sideways[i], 2.0f) << "sway " << i << " pushes to its bulge's side";
    }
}

// The first bulge is to the left of an upward heading, hence -40 in x. The S adds a bulge to the
// right, +40, whose push comes one curveAfter later.
INSTANTIATE_TEST_SUITE_P(
    Strokes, SwipeKickSways,
    ::testing::Values(SwayCase{"C", cShape, {"Curve (-40.0, 0.0)"}, {1}, {1}},
                      SwayCase{"S", sShape, {"Curve (-40.0, 0.0)", "Curve (40.0, 0.0)"}, {1, 2}, {1, -1}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(SwipeKick, ATapKicksWithNoHeadingAndEndsTheSteadyPush) {
    // A single point makes the press and the release fall on the same spot, so the heading is
    // zero.
    swipe({{300, 300}});
    EXPECT_EQ(linesStarting("Kick overall direction: "),
              std::vector<std::string>{"Kick overall direction: (0.0, 0.0)"});
    runSeconds(*game, 0.5);
    EXPECT_EQ(rb->velocity(), Vec2{}) << "nothing pushes";

    swipe(stroke({200, 300}, {400, 300}, 10, straight));
    runSeconds(*game, 0.5);
    // The first tap met a ball at rest; this one meets a pushed ball, whose speed must fall from
    // here on.
    swipe({{300, 300}});
    float after = rb->velocity().x;
    runSeconds(*game, 0.5);
    EXPECT_LT(rb->velocity().x, after) << "only the ball's drag acts now";
}

TEST_F(SwipeKick, ATapOnAButtonLeavesTheSteadyPushAlone) {
    swipe(stroke({200, 300}, {400, 300}, 10, straight));
    {
        PressTaker button(*game);
        game->input().pointerDown({500, 900});
        frame();
        game->input().pointerUp({500, 900});
        runFrames(*game, 5);
    }
    EXPECT_EQ(count("Kick overall direction: "), 1u);
    // Still the unit heading of the first stroke, where a tap outside a button would have cleared
    // it.
    EXPECT_EQ(pc->direction, Vec2(1, 0));
}

TEST_F(SwipeKick, AStrokeOfTwoPointsKicksOnReleaseAndShowsThePreviousOffsetsWithoutASway) {
    double first = swipe(stroke({270, 200}, {270, 520}, 16, cShape));
    // Lets the only sway of the first stroke happen, so any later one would belong to the second.
    swaysUntil(first, 2 * pc->curveAfter);
    ASSERT_EQ(count("Swaying"), 1u);

    // Sent by hand and not through swipe, because the state has to be looked at in the very frame
    // of the release.
    game->input().pointerDown({100, 100});
    frame();
    game->input().pointerMove({160, 100});
    frame();
    game->input().pointerUp({160, 100});
    frame();
    EXPECT_TRUE(pc->kicked) << "made in the frame of the release";
    frame();
    EXPECT_EQ(linesStarting("Kick overall direction: ").back(), "Kick overall direction: (60.0, 0.0)");
    auto curves = linesStarting("Curve ");
    ASSERT_EQ(curves.size(), 2u) << "the earlier stroke's offset, shown again";
    EXPECT_EQ(curves[1], "Curve (-1.0, 0.0)") << "as its sway left it: normalised";
    EXPECT_TRUE(pc->curveOffsets.empty());
    swaysUntil(game->time().time, 3 * pc->curveAfter);
    EXPECT_EQ(count("Swaying"), 1u) << "no sway follows";
}

TEST_F(SwipeKick, MovesOfLessThanFivePixelsAreNotRecorded) {
    std::vector<Vec2> slow;
    for (int i = 0; i <= 30; ++i)
        slow.push_back({100.0f + 3.0f * static_cast<float>(i), 100});
    swipe(slow);
    // 3 px a frame: a point every second frame, 6 px on.
    EXPECT_EQ(pc->pointTrack.size(), 16u);
    for (size_t i = 1; i < pc->pointTrack.size(); ++i)
        EXPECT_GE((pc->pointTrack[i] - pc->pointTrack[i - 1]).sqrMagnitude(), 25.0f);
}

TEST_F(SwipeKick, ASecondStrokeWhileSwaysWaitLetsBothRun) {
    double first = swipe(stroke({270, 200}, {270, 520}, 16, cShape));
    swipe(stroke({270, 200}, {270, 520}, 16, cShape));
    // Only sways after this call are counted, so finding two means the first was still waiting
    // when the second stroke ended and was not cancelled by it.
    auto sways = swaysUntil(first, 4 * pc->curveAfter);
    EXPECT_EQ(sways.size(), 2u);
}

} // namespace
} // namespace pf::test
