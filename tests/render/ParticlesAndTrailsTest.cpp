/*
 * Checks emission, caps and motion of particles, then the life of trail points, by stepping a game
 * frame by frame and reading the component's own list. Nothing is drawn, so no picture is
 * compared. Settings are changed on the live component between runs, and the later checks in a
 * test build on the state the earlier ones left.
 */
#include "engine/render/ParticleSystem.h"
#include "engine/render/TrailRenderer.h"
#include "tests/render/RenderSupport.h"

namespace pf::test {
namespace {

// Made from code it plays at once (playOnAwake); stopped and emptied unless asked to keep playing.
ParticleSystem& emitter(Game& g, bool playing) {
    auto& p = g.createObject("Emitter").addComponent<ParticleSystem>();
    EXPECT_TRUE(p.isPlaying());
    if (!playing) {
        p.stop();
        p.clear();
    }
    return p;
}

// Positions are copied out because the game, and the particles with it, are destroyed on return.
// Two calls share nothing but their arguments, so equal results must come from the seed.
std::vector<Vec2> positionsAfter(uint64_t seed, float seconds) {
    auto g = makeDrawingGame(540, 960, seed);
    auto& p = emitter(*g, true);
    p.loop = true;
    p.rateOverTime = 30;
    p.shapeRadius = 0.5f;
    runSeconds(*g, seconds);
    std::vector<Vec2> out;
    for (auto& q : p.particles())
        out.push_back(q.position);
    return out;
}

TEST(Particles, SameSeedSameParticles) {
    auto a = positionsAfter(7, 0.5), b = positionsAfter(7, 0.5), c = positionsAfter(8, 0.5);
    // Two empty lists would compare equal and prove nothing.
    ASSERT_FALSE(a.empty());
    EXPECT_EQ(a, b);
    EXPECT_NE(a, c);
}

TEST(Particles, BurstRateDurationAndCap) {
    auto g = makeDrawingGame();
    auto& p = emitter(*g, false);
    p.burstCount = 12;
    p.rateOverTime = 60;
    p.duration = 0.5f;
    p.startLifetime = 2;
    runFrames(*g, 2);
    EXPECT_EQ(p.particleCount(), 0) << "not played yet";
    p.play();
    EXPECT_EQ(p.particleCount(), 12) << "the burst comes at play";
    runSeconds(*g, 1.0);
    // 12 + 60/s for the 0.5 s of the duration, then nothing more.
    EXPECT_NEAR(p.particleCount(), 42, 1);
    EXPECT_FALSE(p.isPlaying());
    runSeconds(*g, 1.5);
    EXPECT_EQ(p.particleCount(), 0) << "all lived out their 2 s";

    // The burst of 50 is now larger than the cap, so playing again may fill only 20 places.
    p.maxParticles = 20;
    p.burstCount = 50;
    p.play();
    EXPECT_EQ(p.particleCount(), 20);
    p.clear();
    EXPECT_EQ(p.particleCount(), 0);
}

TEST(Particles, SpreadAndGravity) {
    auto g = makeDrawingGame();
    auto& p = emitter(*g, false);
    p.burstCount = 50;
    p.rateOverTime = 0;
    p.shapeAngle = 0; // straight up along the object's up direction
    p.gravityModifier = 1;
    p.startSpeed = 3;
    p.startLifetime = 5;
    // Turning by -90 degrees about z carries up (0, 1) to (1, 0), so launch speed shows in x and
    // gravity in y.
    p.gameObject().setEulerAngles({0, 0, -90}); // up now points along +x
    p.play();
    runFrames(*g, 30);
    ASSERT_EQ(p.particleCount(), 50) << "the whole burst is still alive";
    for (auto& q : p.particles()) {
        // 30 frames are 0.5 s, and 3 units a second for 0.5 s gives 1.5.
        EXPECT_NEAR(q.position.x, 1.5f, 0.06f);
        EXPECT_LT(q.velocity.y, -4.0f) << "half a second of gravity";
    }
}

TEST(Trails, PointsLastTheirTimeAndSwitchingOffForgetsThem) {
    auto g = makeDrawingGame();
    GameObject& o = g->createObject("Comet");
    auto& t = o.addComponent<TrailRenderer>();
    t.time = 0.5f;
    for (int i = 0; i < 60; ++i) {
        // The last pass has i = 59, which leaves the object at x = 5.9.
        o.setPosition({i * 0.1f, 0, 0});
        runFrames(*g, 1);
    }
    ASSERT_FALSE(t.points().empty());
    // Only the last half second is kept: the oldest point is at most 0.5 s (30 frames, 3 units) behind.
    EXPECT_GE(t.points().front().position.x, 5.9f - 3.05f);
    EXPECT_LE(t.age(t.points().front()), 0.5f + 1e-4f);
    EXPECT_EQ(t.points().back().position, (Vec2{5.9f, 0}));

    t.setEnabled(false);
    EXPECT_TRUE(t.points().empty());
    o.setPosition({-10, 0, 0});
    t.setEnabled(true);
    runFrames(*g, 1);
    ASSERT_EQ(t.points().size(), 1u) << "no streak from where the object was before";
    EXPECT_EQ(t.points().front().position, (Vec2{-10, 0}));

    t.emitting = false;
    // 40 frames are about 0.67 s, longer than the 0.5 s a point lasts, so the remaining point
    // expires too.
    runFrames(*g, 40);
    EXPECT_TRUE(t.points().empty());
}

} // namespace
} // namespace pf::test
