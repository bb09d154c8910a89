// Equality, interpolation and random ranges as the behaviours use them.
#include <gtest/gtest.h>

#include "engine/Math.h"
#include "engine/Random.h"

namespace pf {
namespace {

// Pins down the small value types and the random source by their edges: how close two vectors or
// colours must be to count as equal, what lerp does outside 0 to 1, which ends a random range
// includes, and whether a rotation survives the trip through Euler angles. The cases share no
// state.
TEST(Values, VectorAndColourEqualityThreshold) {
    struct Case {
        float delta;
        // The rows close in on the threshold: 9e-6 still counts as equal, 1e-5 no longer does.
        bool equal;
    } cases[] = {{0.0f, true}, {1e-6f, true}, {9e-6f, true}, {1e-5f, false}, {1e-3f, false}};
    for (auto c : cases) {
        EXPECT_EQ(Vec3(1, 2, 3) == Vec3(1 + c.delta, 2, 3), c.equal) << c.delta;
        EXPECT_EQ(Vec2(1, 2) == Vec2(1, 2 + c.delta), c.equal) << c.delta;
        EXPECT_EQ(Color(1, 0, 0, 1) == Color(1, 0, 0, 1 - c.delta), c.equal) << c.delta;
    }
}

TEST(Values, LerpClampsItsFactor) {
    EXPECT_FLOAT_EQ(lerp(2.0f, 4.0f, 0.5f), 3.0f);
    EXPECT_FLOAT_EQ(lerp(2.0f, 4.0f, 7.0f), 4.0f);
    EXPECT_FLOAT_EQ(lerp(2.0f, 4.0f, -1.0f), 2.0f);
    EXPECT_EQ(lerp(Color(1, 0, 0, 1), Color::clear(), 0.25f), Color(0.75f, 0, 0, 0.75f));
}

TEST(Values, RandomRangesAndSeeds) {
    Random r(7);
    bool sawLow = false, sawHigh = false;
    for (int i = 0; i < 2000; ++i) {
        // Integer arguments pick the overload that excludes its top; the float call below may
        // return its upper bound.
        int v = r.range(0, 3);
        ASSERT_GE(v, 0);
        ASSERT_LT(v, 3) << "the integer range excludes its top";
        float f = r.range(1.0f, 2.0f);
        ASSERT_GE(f, 1.0f);
        ASSERT_LE(f, 2.0f);
        sawLow |= v == 0;
        sawHigh |= v == 2;
    }
    EXPECT_TRUE(sawLow && sawHigh);
    // An empty range gives back its bound.
    EXPECT_EQ(r.range(5, 5), 5);
    Random a(42), b(42);
    for (int i = 0; i < 10; ++i) EXPECT_EQ(a.range(0, 1000), b.range(0, 1000));
}

TEST(Values, EulerRoundTrip) {
    for (Vec3 e : {Vec3(0, 0, 30), Vec3(0, 0, 270), Vec3(10, 20, 30), Vec3(0, 180, 0)}) {
        Quat q = Quat::fromEuler(e);
        // Compares what the rotations do to a vector and not the angles, since different Euler
        // triples can describe the same rotation.
        Quat back = Quat::fromEuler(q.toEuler());
        Vec3 v{1, 2, 3};
        EXPECT_LT((q.rotate(v) - back.rotate(v)).magnitude(), 1e-4f) << e.x << "," << e.y << "," << e.z;
    }
    Vec3 r = Quat::fromEuler({0, 0, 90}).rotate({1, 0, 0});
    EXPECT_NEAR(r.y, 1.0f, 1e-6);
}

} // namespace
} // namespace pf
