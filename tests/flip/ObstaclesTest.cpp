// Dragging and turning obstacles: the hold before a drag, the grab offset, the box, half speed, the
// double-tap window.
#include <gtest/gtest.h>

#include "engine/render/SpriteRenderer.h"
#include "flip/ObstacleRotate.h"
#include "flip/ObstacleScript.h"
#include "tests/flip/FlipGame.h"

namespace pf::test {
namespace {

/// Drives the pointer frame by frame, in world points.
struct Finger {
    Game& g;
    // The press costs one whole frame, so time spent holding is already 1/60 s when hold() starts.
    void down(Vec2 at) {
        g.input().beginFrame();
        g.input().pointerDown(g.worldToScreen(Vec3(at)));
        g.frame(1 / 60.0f);
    }
    void hold(double seconds, Vec2 at) {
        // Adding 0.5 before truncating rounds to the nearest frame: 0.45 s gives 27 frames, and
        // zero or a slightly negative wait gives none.
        for (int i = 0; i < static_cast<int>(seconds * 60 + 0.5); ++i) {
            g.input().beginFrame();
            g.input().pointerMove(g.worldToScreen(Vec3(at)));
            g.frame(1 / 60.0f);
        }
    }
    void up() {
        g.input().beginFrame();
        // Released wherever the pointer last was, so letting go adds no movement of its own.
        g.input().pointerUp(g.input().pointerScreen());
        g.frame(1 / 60.0f);
    }
    // Takes two frames, which DoubleTaps has to subtract from the wait before the next press.
    void tap(Vec2 at) {
        down(at);
        up();
    }
};

TEST(Obstacles, ADragBeginsAfterFourTenthsOfASecondAndKeepsTheGrabOffset) {
    FlipGame g;
    Finger f{*g};
    GameObject& hook = g.obj("Hook 1");
    Vec3 start = hook.position();
    EXPECT_EQ(hook.getComponent<ObstacleScript>()->ObstacelBG->getComponent<SpriteRenderer>()->color,
              (Color{0, 0, 0, 0.15f}));
    // Grabbing 0.3 off centre is what makes the offset visible: a hook that snapped its centre to
    // the finger would jump sideways by that much.
    Vec2 grab = start.xy() + Vec2{0.3f, 0};
    f.down(grab);
    // With the press frame this makes 19 frames, about 0.32 s, still short of the 0.4 s a drag
    // needs.
    f.hold(0.3, grab);
    EXPECT_EQ(g->timeScale(), 1);
    f.hold(0.05, grab + Vec2{0.2f, 0.1f}); // off the bar: the hold no longer counts
    EXPECT_EQ(hook.position(), start) << "a short hold never moves it";
    EXPECT_EQ(g->timeScale(), 1);
    f.hold(0.05, grab);
    // The finger has been back for only 9 frames, 0.15 s, so the drag seen below must owe part of
    // its 0.4 s to the time before the slip.
    f.hold(0.1, grab);
    EXPECT_EQ(hook.position(), start) << "dragging from where it was grabbed";
    EXPECT_EQ(g->timeScale(), 0.5f);
    // The pointer moves by (0.2, 0.1) from the grab point, and the hook has to move by exactly
    // that from where it started.
    f.hold(0.1, grab + Vec2{0.2f, 0.1f});
    EXPECT_EQ(hook.position(), (start + Vec3{0.2f, 0.1f, 0})) << "it follows at the offset it was grabbed at";
    EXPECT_EQ(g->timeScale(), 0.5f);
    EXPECT_EQ(
        g.obj("Hook 1").getComponent<ObstacleScript>()->ObstacelBG->getComponent<SpriteRenderer>()->color,
        (Color{0, 0, 0, 0.4f}));
    // Letting go undoes all of the drag's side effects: full speed, a cleared tap timer and the
    // faint background.
    f.up();
    EXPECT_EQ(g->timeScale(), 1);
    EXPECT_EQ(hook.getComponent<ObstacleScript>()->tappedTime, 0);
    EXPECT_EQ(hook.getComponent<ObstacleScript>()->ObstacelBG->getComponent<SpriteRenderer>()->color,
              (Color{0, 0, 0, 0.15f}));
}

TEST(Obstacles, WhileDraggedEverythingRunsAtHalfSpeed) {
    FlipGame g;
    Finger f{*g};
    g.place({0, 2}, {0, 0});
    GameObject& hook = g.obj("Hook 1");
    f.down(hook.position().xy());
    f.hold(0.45, hook.position().xy());
    ASSERT_EQ(g->timeScale(), 0.5f);
    // Read only once the time scale has dropped, so the frames at full speed before the drag do
    // not enter the difference.
    float before = g.body().velocity().y;
    // Half a second at half speed is 0.25 s of falling, about 2.45 units/s gained; at full speed
    // it would be about 4.9.
    f.hold(0.5, hook.position().xy());
    EXPECT_NEAR(before - g.body().velocity().y, 9.81f * 0.25f, 0.05f)
        << "a quarter of a second of game time in half a second";
    f.up();
}

struct BoxCase {
    const char* name;
    Vec2 to;
    Vec2 expected;
};

class ObstacleBox : public ::testing::TestWithParam<BoxCase> {};

TEST_P(ObstacleBox, ADraggedObstacleStopsAtTheEdgeOfItsBoxAndSlidesAlongIt) {
    const BoxCase& k = GetParam();
    FlipGame g; // Hook 1 may stand anywhere in x 0.8 .. 2.2, y -4 .. -3
    Finger f{*g};
    Vec2 at = g.obj("Hook 1").position().xy();
    f.down(at);
    // Holding still past the 0.4 s wait starts the drag before the finger moves. The grab is at
    // the hook's own position, so the offset is zero and the hook's target is the pointer itself.
    f.hold(0.45, at);
    f.hold(0.2, k.to);
    EXPECT_EQ(g.obj("Hook 1").position().xy(), k.expected);
    f.up();
}

// Each axis is limited by itself. Past the right edge x stops at 2.2 while y still follows to
// -3.6, which is the sliding; past the top left corner both are cut.
INSTANTIATE_TEST_SUITE_P(Table, ObstacleBox,
                         ::testing::Values(BoxCase{"Inside", {1.0f, -3.8f}, {1.0f, -3.8f}},
                                           BoxCase{"PastTheRight", {3.5f, -3.6f}, {2.2f, -3.6f}},
                                           BoxCase{"PastTheTopLeft", {-1.0f, -1.0f}, {0.8f, -3.0f}},
                                           BoxCase{"BelowTheFloor", {1.5f, -4.8f}, {1.5f, -4.0f}}),
                         [](const auto& info) { return std::string(info.param.name); });

struct TapCase {
    const char* name;
    const char* obstacle;
    std::vector<double> presses; ///< times of presses, in seconds from the first
    float turned;                ///< degrees at the end
    bool withBox;
};

class DoubleTaps : public ::testing::TestWithParam<TapCase> {};

TEST_P(DoubleTaps, TwoPressesWithinHalfASecondTurnTheObstacleOver) {
    const TapCase& k = GetParam();
    FlipGame g;
    Finger f{*g};
    GameObject& o = g.obj(k.obstacle);
    Vec2 at = o.position().xy() + (std::string(k.obstacle) == "Flipper 1" ? Vec2{0.6f, 0} : Vec2{});
    double now = 0;
    for (double t : k.presses) {
        // Waits from the end of the last tap to the next press. For presses at 0 and 0.3, the
        // first wait is empty and the second is 0.3 - 2/60 s, 16 frames, which puts the presses 18
        // frames apart.
        f.hold(t - now, at);
        f.tap(at);
        now = t + 2 / 60.0;
    }
    // The angle is read well after the last press, so a turn has time to finish and a late one
    // would still show.
    f.hold(0.6, at);
    EXPECT_NEAR(o.localEulerAngles().z, k.turned, 1e-3);
    if (k.withBox) {
        auto* s = o.getComponent<ObstacleScript>();
        EXPECT_NEAR(s->ObstacelBG->localEulerAngles().z, k.turned, 1e-3) << "the background turns with it";
    }
}

// A pair too far apart still leaves the later press able to start a new pair, as 0.6 and 0.9 do.
// After a turn the next window is shorter than a fresh half second: presses 0.25 s apart turn it
// again, 0.36 s apart do not. Two turns are expected to read 360, not 0.
INSTANTIATE_TEST_SUITE_P(
    Table, DoubleTaps,
    ::testing::Values(TapCase{"ThreeTenthsApart", "Hook 1", {0, 0.3}, 180, true},
                      TapCase{"SixTenthsApartOpenAWindowOnly", "Hook 1", {0, 0.6}, 0, true},
                      TapCase{"SecondWindowAfterAFreshPress", "Hook 1", {0, 0.6, 0.9}, 180, true},
                      TapCase{"TwoTurns", "Hook 1", {0, 0.2, 1.0, 1.25}, 360, true},
                      TapCase{"TheTurnsWindowCarriesOver", "Hook 1", {0, 0.2, 1.0, 1.36}, 180, true},
                      TapCase{"RotateOnly", "Flipper 1", {0, 0.3}, 180, false},
                      TapCase{"RotateOnlyTooSlow", "Flipper 1", {0, 0.55}, 0, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Obstacles, APressThatTurnsIntoADragStillCountsTowardADoubleTap) {
    FlipGame g;
    Finger f{*g};
    GameObject& hook = g.obj("Hook 1");
    Vec2 at = hook.position().xy();
    f.down(at);
    f.hold(0.45, at); // past 0.4 s: dragging, at half speed
    f.up();
    // This press comes 29 frames after the first, 0.48 s in real time and less in game time
    // because of the slowed drag, so it still falls within the half second.
    f.tap(at);
    f.hold(0.3, at);
    EXPECT_NEAR(hook.localEulerAngles().z, 180, 1e-3);
}

TEST(Obstacles, AMoveOnlyObstacleNeverTurns) {
    FlipGame g;
    Finger f{*g};
    GameObject& plank = g.obj("Plank 1");
    f.tap(plank.position().xy());
    f.hold(0.1, plank.position().xy());
    // Eight frames after the first press, 0.13 s, a gap that would turn an obstacle that can
    // rotate.
    f.tap(plank.position().xy());
    f.hold(0.3, plank.position().xy());
    EXPECT_EQ(plank.localEulerAngles().z, 0);
    EXPECT_EQ(g.played("click"), 2) << "each press taps";
}

} // namespace
} // namespace pf::test
