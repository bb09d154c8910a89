// Teleports: where and how fast the ball comes out, and the dead time of both ends.
#include <gtest/gtest.h>

#include "engine/physics/CapsuleCollider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/TrailRenderer.h"
#include "tests/TestGame.h"

namespace pf::test {
namespace {

// The two ends are looked up once, after two frames, and kept as plain pointers, so they are valid
// only as long as this scene is loaded.
class Teleports : public ::testing::Test {
protected:
    void SetUp() override {
        game = makeGame(1, gameAssets());
        game->loadSceneFileNow(fixture("scenes/mech_teleport.json"));
        runFrames(*game, 2);
        endA = game->find("End A");
        endB = game->find("End B");
    }
    Rigidbody2D& body(const std::string& name) { return *game->find(name)->getComponent<Rigidbody2D>(); }
    // Sets both position and velocity, so nothing is left over from what the body did before.
    void send(const std::string& name, Vec2 from, Vec2 velocity) {
        body(name).setPosition(from);
        body(name).setVelocity(velocity);
    }
    // True only when both ends can take a ball. A false result does not tell which end is dead.
    bool live() {
        return endA->getComponent<CapsuleCollider2D>()->enabled() &&
               endB->getComponent<CapsuleCollider2D>()->enabled();
    }
    /// Runs until the named body is near `place`; false when it never gets there.
    bool arrives(const std::string& name, Vec3 place, int frames = 30) {
        for (int i = 0; i < frames; ++i) {
            runFrames(*game, 1);
            // Checked after each frame. At speed 8 a ball moves about 0.13 per frame, so it cannot
            // jump across this circle, which is 0.4 wide, between two checks.
            if (distance(game->find(name)->position(), place) < 0.2f) return true;
        }
        return false;
    }

    std::unique_ptr<Game> game;
    GameObject* endA = nullptr;
    GameObject* endB = nullptr;
};

struct Entry {
    const char* name;
    Vec2 offset;   ///< where the ball starts, from end A
    Vec2 velocity; ///< speed 8 in every case, from different sides
};

class TeleportEntries : public Teleports, public ::testing::WithParamInterface<Entry> {};

// The ball enters from three sides at speed 8 and must come out as (8, 0) each time: the speed is
// kept and the entry direction is dropped.
TEST_P(TeleportEntries, TheBallLeavesEndBAlongItsUpAxisAtItsEntrySpeed) {
    send("Traveller", endA->position().xy() + GetParam().offset, GetParam().velocity);
    ASSERT_TRUE(arrives("Traveller", endB->position()));
    // Read in the frame of the arrival, before anything else can change the speed.
    Vec2 v = body("Traveller").velocity();
    EXPECT_NEAR(v.x, 8.0f, 1e-3f) << "End B's up axis points along +x";
    EXPECT_NEAR(v.y, 0.0f, 1e-3f);
}

// The slanting entry has 8 / sqrt(2) = 5.656854 on each axis, which makes its speed 8 like the
// others.
INSTANTIATE_TEST_SUITE_P(Table, TeleportEntries,
                         ::testing::Values(Entry{"FromAbove", {0, 0.8f}, {0, -8}},
                                           Entry{"FromTheLeft", {-0.9f, 0}, {8, 0}},
                                           Entry{"Slanting", {-0.6f, 0.6f}, {5.656854f, -5.656854f}}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Teleports, ABallAtRestPushedIntoAnEndArrivesWithoutSpeed) {
    // The ball is put right on the end with no velocity, so there is a speed of zero to pass on
    // and it must arrive with exactly that.
    send("Traveller", endA->position().xy(), {});
    ASSERT_TRUE(arrives("Traveller", endB->position(), 3));
    EXPECT_EQ(body("Traveller").velocity(), Vec2{});
}

TEST_F(Teleports, TheWayBackUsesEndAsUpAxis) {
    // The ball goes into End B moving right at 6 and comes out of End A as (0, 6), so End A's up
    // axis points along +y.
    send("Traveller", endB->position().xy() + Vec2{-0.9f, 0}, {6, 0});
    ASSERT_TRUE(arrives("Traveller", endA->position()));
    EXPECT_NEAR(body("Traveller").velocity().y, 6.0f, 1e-3f);
    EXPECT_NEAR(body("Traveller").velocity().x, 0.0f, 1e-3f);
}

TEST_F(Teleports, BothEndsStayDeadForTheDisabledTimeAndTheTrailIsHidden) {
    send("Traveller", endA->position().xy() + Vec2{0, 0.8f}, {0, -8});
    ASSERT_TRUE(arrives("Traveller", endB->position()));
    auto* trail = game->find("Traveller")->getComponent<TrailRenderer>();
    // Both are checked in the frame of the arrival, so the dead time and the hidden trail begin
    // with the jump.
    EXPECT_FALSE(live());
    EXPECT_FALSE(trail->enabled());
    // A second ball through end A meanwhile is not sent anywhere.
    send("Second Traveller", endA->position().xy() + Vec2{0, 0.6f}, {0, -6});
    // At 6 units a second the second ball covers 1.8 in this time, from 0.6 above the end to about
    // 1.2 below it.
    runSeconds(*game, 0.3);
    EXPECT_LT(game->find("Second Traveller")->position().y, endA->position().y - 0.5f)
        << "it fell straight through";
    EXPECT_FALSE(live());
    // 0.3 + 0.25 = 0.55 s after the arrival, just past the dead time; at 0.3 s the ends were still
    // off.
    runSeconds(*game, 0.25);
    EXPECT_TRUE(live()) << "live again 0.5 s after the jump";
    EXPECT_TRUE(trail->enabled());
}

TEST_F(Teleports, UntaggedBodiesPassThroughUntouched) {
    send("Crate", endA->position().xy() + Vec2{0, -0.8f}, {0, 6});
    // The crate rises 6 * 0.3 = 1.8, from 0.8 below the end to about 1.0 above it.
    runSeconds(*game, 0.3);
    GameObject* crate = game->find("Crate");
    EXPECT_NEAR(crate->position().x, endA->position().x, 1e-3f);
    EXPECT_GT(crate->position().y, endA->position().y + 0.5f);
    EXPECT_NEAR(body("Crate").velocity().y, 6.0f, 1e-3f);
    // The ends are still on, so the crate did not start their dead time either.
    EXPECT_TRUE(live());
}

} // namespace
} // namespace pf::test
