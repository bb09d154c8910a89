// The flip level's camera: the opening corner, the pan to the start, following the ball in its box.
#include <gtest/gtest.h>

#include "engine/Camera.h"
#include "flip/CameraFollow.h"
#include "tests/flip/FlipGame.h"

namespace pf::test {
namespace {

// The fixture's box: x -1 .. 2, y -3 .. 1.
Vec3 camera(FlipGame& g) {
    return g->mainCamera()->gameObject().position();
}

TEST(FlipCamera, OpensOnTheCornerPansToTheStartThenFollowsTheBallInItsBox) {
    FlipGame g;
    EXPECT_EQ(camera(g), (Vec3{2, -3, -10})) << "(xMax, yMin)";
    // The opening hold lasts about a second, so 0.95 s after the fixture's first frame the camera
    // must not have left the corner.
    runSeconds(*g, 0.95);
    EXPECT_EQ(camera(g), (Vec3{2, -3, -10})) << "for a second";
    // About 1.2 s have now passed, which leaves roughly 0.2 s of panning: near 1 unit at 5 units a
    // second, with the bounds allowing for frame rounding.
    runSeconds(*g, 0.25);
    Vec3 c = camera(g);
    float travelled = distance(c, Vec3{2, -3, -10});
    EXPECT_GT(travelled, 0.75f);
    EXPECT_LT(travelled, 1.15f) << "5 units a second";
    EXPECT_NEAR(c.x / c.y, 2.0f / -3.0f, 1e-3) << "straight toward the origin";
    // The corner is sqrt(13), about 3.6 units, from the origin, so the pan needs some 0.72 s; 0.2
    // s and 0.6 s together cover it.
    runSeconds(*g, 0.6);
    EXPECT_TRUE(g->mainCamera()->gameObject().getComponent<CameraFollow>()->canMove);
    EXPECT_EQ(camera(g), (Vec3{g.ball().position().x, 1, -10}))
        << "the ball at (0, 3) as far as the box allows";

    struct Case {
        Vec2 ball;
        Vec2 expected;
    };
    // In turn: inside the box, past two limits at one corner, past both at the opposite corner,
    // and past only the lower limit, where x still follows.
    for (const Case& k : {Case{{0.5f, -1.0f}, {0.5f, -1.0f}}, Case{{5, -6}, {2, -3}}, Case{{-4, 4}, {-1, 1}},
                          Case{{1.5f, -4}, {1.5f, -3}}}) {
        g.place(k.ball);
        // Without gravity the ball stays exactly where it was put, so the camera can be compared
        // for equality.
        g.body().setGravityScale(0);
        runFrames(*g, 1);
        EXPECT_EQ(camera(g), (Vec3{k.expected.x, k.expected.y, -10})) << k.ball.x << ", " << k.ball.y;
    }
}

TEST(FlipCamera, StaysPutWhileNoBallExistsThenFollowsTheNextOne) {
    FlipGame g;
    runSeconds(*g, 2);
    g.place({1.2f, -4.7f}); // into the dead zone
    runFrames(*g, 2);
    Vec3 held = camera(g);
    runSeconds(*g, 0.5);
    EXPECT_EQ(camera(g), held);
    // By now 1.1 s have passed since the loss, enough for the replacement ball to exist.
    runSeconds(*g, 0.6);
    EXPECT_EQ(camera(g), (Vec3{g.ball().position().x, 1, -10}));
}

} // namespace
} // namespace pf::test
