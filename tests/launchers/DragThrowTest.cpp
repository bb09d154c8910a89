// The drag-to-throw launcher: one hidden ball per press, 30 dots while aiming, one throw on the 3D body.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/physics/Physics2D.h"
#include "engine/physics/Rigidbody3D.h"
#include "engine/render/SpriteRenderer.h"
#include "launchers/Trajectory.h"
#include "tests/launchers/LauncherTestSupport.h"

namespace pf::test {
namespace {

// Drives the Trajectory launcher in a small fixture scene through press, aim and release. A press
// makes the hidden ball, each held frame turns the launcher and places the dots from the impulse
// and the ball's mass, and the release shows the ball and throws it on its Rigidbody3D. aimAt has
// to come before any use of the ball, because none exists until a press. The expected dots are
// computed here from the throw formula, and one test flies the ball to compare it with them.
class DragThrow : public ::testing::Test {
  protected:
    void SetUp() override {
        game = makeGame(1, gameAssets());
        game->loadSceneFileNow(fixture("scenes/throw.json"));
        runFrames(*game, 2);
        launcher = game->find("Launcher");
        t = launcher->getComponent<Trajectory>();
        start = launcher->position();
    }
    /// Presses anywhere, gives the new ball the mass asked for, then holds the pointer at `at`.
    void aimAt(Vec2 at, float mass) {
        // Two frames are needed: the press creates the ball with whatever mass it comes with, and
        // the second frame, with the pointer at the same place, aims again using the mass set in
        // between. Without it the dots would still belong to the old mass.
        pressAt(*game, at);
        ASSERT_TRUE(t->ball);
        t->ball->getComponent<Rigidbody3D>()->mass = mass;
        moveTo(*game, at);
    }
    [[nodiscard]] bool dotShown(size_t i) const {
        return t->trajectoryPoints.at(i)->getComponent<SpriteRenderer>()->enabled();
    }

    std::unique_ptr<Game> game;
    GameObject* launcher = nullptr;
    Trajectory* t = nullptr;
    Vec3 start;
};

TEST_F(DragThrow, ThirtyHiddenDotsAreMadeOnceAndNoBallBeforeAPress) {
    ASSERT_EQ(t->trajectoryPoints.size(), 30u);
    for (size_t i = 0; i < 30; ++i)
        EXPECT_FALSE(dotShown(i));
    EXPECT_FALSE(t->ball);
    releasePointer(*game); // a release with no ball made ready does nothing
    EXPECT_FALSE(t->isBallThrown);
    // Counted after the dots exist and before the press, so the ball is the only growth allowed,
    // however long the drag lasts.
    size_t objects = game->objectCount();
    aimAt({1, 1}, 5);
    EXPECT_EQ(game->objectCount(), objects + 1) << "the ball, and nothing else";
    dragTo(*game, {2, 0.5f}, 20);
    EXPECT_EQ(game->objectCount(), objects + 1) << "aiming moves the dots it has";
}

struct AimCase {
    const char* name;
    Vec2 offset; ///< of the pointer from the ball
    float mass;
    Vec2 impulse;
    float angle; ///< of the launcher, degrees
};

class DragThrowAim : public DragThrow, public ::testing::WithParamInterface<AimCase> {};

// Checks one aim from end to end: impulse, launcher angle, every dot, then the velocity the body
// really gets.
TEST_P(DragThrowAim, TheImpulseTheLaunchersTurnAndTheDotsFollowThePointer) {
    const AimCase& k = GetParam();
    aimAt(start.xy() + k.offset, k.mass);
    Vec2 f = t->GetForceFrom(t->ball->position(), Vec3(game->pointerWorld()));
    EXPECT_NEAR(f.x, k.impulse.x, 1e-3f);
    EXPECT_NEAR(f.y, k.impulse.y, 1e-3f);
    EXPECT_NEAR(launcher->eulerAngles().z, k.angle, 1e-3f);
    EXPECT_FALSE(t->ball->activeSelf()) << "hidden while aiming";
    EXPECT_EQ(t->ball->position(), Vec3(start.x, start.y, 1));

    // The dots fall by the 2D world's gravity although the ball flies on a 3D body.
    const float g2 = game->physics().gravity().magnitude();
    const Vec2 v = k.impulse / k.mass;
    // Dot i stands for the time (i + 1) * 0.1 s, so the row runs from 0.1 s to 3 s.
    float time = 0.1f;
    for (size_t i = 0; i < 30; ++i, time += 0.1f) {
        Vec3 p = t->trajectoryPoints[i]->position();
        EXPECT_NEAR(p.x, start.x + v.x * time, 1e-3f) << "dot " << i;
        EXPECT_NEAR(p.y, start.y + v.y * time - 0.5f * g2 * time * time, 1e-3f) << "dot " << i;
        EXPECT_FLOAT_EQ(p.z, 2);
        EXPECT_TRUE(dotShown(i));
    }
    Vec3 first = t->trajectoryPoints[0]->position();
    EXPECT_NEAR(first.x, start.x + k.impulse.x / k.mass * 0.1f, 1e-4f);
    // At 0.1 s the fall is 0.5 * g2 * 0.01, which is the 0.005 * g2 here. The first dot is held to
    // a tighter tolerance than the whole row.
    EXPECT_NEAR(first.y, start.y + k.impulse.y / k.mass * 0.1f - 0.005f * g2, 1e-4f);

    releasePointer(*game);
    EXPECT_TRUE(t->isBallThrown);
    EXPECT_TRUE(t->ball->activeSelf());
    auto* body = t->ball->getComponent<Rigidbody3D>();
    EXPECT_TRUE(body->useGravity);
    runFrames(*game, 1);
    EXPECT_NEAR(body->velocity().x, v.x, 1e-3f);
    EXPECT_NEAR(body->velocity().y, v.y, 0.5f) << "a step or two of gravity";
}

// The impulse is 25 per unit of offset: (2, 0) gives (50, 0) and (-1, 1) gives (-25, 25), which
// points at 135 degrees. Mass leaves the impulse alone and divides the velocity, so the ball of
// mass 5 starts at (-5, 5).
INSTANTIATE_TEST_SUITE_P(Cases, DragThrowAim,
                         ::testing::Values(AimCase{"OnTheBall", {0, 0}, 1, {0, 0}, 0},
                                           AimCase{"TwoUnitsRight", {2, 0}, 1, {50, 0}, 0},
                                           AimCase{"UpLeftHeavier", {-1, 1}, 5, {-25, 25}, 135}),
                         [](const auto& info) { return std::string(info.param.name); });

// No offset means no impulse, so the dots stand in one vertical line and the ball only falls.
TEST_F(DragThrow, ThePointerOnTheBallDropsItStraightDown) {
    aimAt(start.xy(), 1);
    for (size_t i = 0; i < 30; ++i)
        EXPECT_NEAR(t->trajectoryPoints[i]->position().x, start.x, 1e-5f);
    releasePointer(*game);
    runSeconds(*game, 0.5);
    EXPECT_NEAR(t->ball->position().x, start.x, 1e-5f);
    EXPECT_LT(t->ball->position().y, start.y - 1.0f);
}

// Positions are compared exactly: each redraw must start from the same inputs, and one that built
// on the previous dots would drift and fail.
TEST_F(DragThrow, HoldingStillRedrawsTheSameDots) {
    aimAt({1, 0}, 5);
    std::vector<Vec3> before;
    for (auto& d : t->trajectoryPoints)
        before.push_back(d->position());
    runFrames(*game, 5);
    for (size_t i = 0; i < 30; ++i)
        EXPECT_EQ(t->trajectoryPoints[i]->position(), before[i]);
}

TEST_F(DragThrow, APressAfterTheThrowNeitherMakesABallNorMovesTheDots) {
    aimAt({1, 1}, 5);
    releasePointer(*game);
    Ref<GameObject> thrown = t->ball;
    // Taken after the release, so any difference below comes from the second press.
    std::vector<Vec3> before;
    for (auto& d : t->trajectoryPoints)
        before.push_back(d->position());
    size_t objects = game->objectCount();
    pressAt(*game, {-2, 2});
    dragTo(*game, {2, -2});
    releasePointer(*game);
    EXPECT_EQ(t->ball.get(), thrown.get());
    EXPECT_EQ(game->objectCount(), objects);
    for (size_t i = 0; i < 30; ++i) {
        EXPECT_EQ(t->trajectoryPoints[i]->position(), before[i]);
        EXPECT_TRUE(dotShown(i)) << "the dots stay where they were last placed";
    }
}

TEST_F(DragThrow, APressOnAButtonNeitherAimsNorThrows) {
    {
        // The inner block bounds the button's life: its destructor takes it out of the pointer
        // targets, and the press made by aimAt further down reaches the launcher again.
        PressTaker button(*game);
        pressAt(*game, {1, 1});
        moveTo(*game, {1.5f, 1});
        releasePointer(*game);
    }
    EXPECT_FALSE(t->ball);
    EXPECT_FALSE(t->isPressed);
    EXPECT_FALSE(t->isBallThrown);
    aimAt({1, 1}, 5);
    releasePointer(*game);
    EXPECT_TRUE(t->isBallThrown) << "the next press is the game's again";
}

TEST_F(DragThrow, TheBallFliesAlongItsDotsWhenBothGravitiesAreTheSame) {
    // At 25 per unit and mass 5 this offset starts the ball at (7.5, 6), which puts dot 4 at 3.75
    // units to the right of the start.
    aimAt(start.xy() + Vec2(1.5f, 1.2f), 5);
    std::vector<Vec3> dots;
    for (auto& d : t->trajectoryPoints)
        dots.push_back(d->position());
    releasePointer(*game);
    // Dot 4 is where the ball should be 0.5 s after the throw.
    runSeconds(*game, 0.5);
    EXPECT_LT(distance(t->ball->position().xy(), dots[4].xy()), 0.12f);
}

} // namespace
} // namespace pf::test
