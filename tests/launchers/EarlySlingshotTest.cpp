// The earlier slingshot: flung by its own spring, a single aim line, never below one ball.
#include <gtest/gtest.h>

#include "core/GameManagerNew.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/physics/SpringJoint2D.h"
#include "engine/render/LineRenderer.h"
#include "launchers/PlayerController.h"
#include "launchers/TrajectoryNew.h"
#include "tests/launchers/LauncherTestSupport.h"

namespace pf::test {
namespace {

// Plays shots with PlayerController's slingshot and follows one ball from pull to replacement.
// After a release the ball's spring stays on for releaseTime, then goes off and the spend check
// begins; the check spends a ball that is slow or has left the area and brings the next one,
// unless the count is already at one. The tests tell these stages apart by the spring's state, the
// controller's flags and the lines "Released", "ThisMethodWorks", "BallOver" and "FreeBall" in the
// log. The accessors look up the current ball on every call, so their answer changes once a shot
// is spent.
class EarlySlingshot : public ::testing::Test {
  protected:
    void SetUp() override { start(3); }
    // The count is written after the load and before the first frame, so the scene plays with it
    // from the start. A second of frames then passes before rest is read and any pull is made.
    void start(int balls) {
        game = makeGame(1, gameAssets());
        game->loadSceneFileNow(fixture("scenes/early_sling.json"));
        gm = game->findComponentWithTag<GameManagerNew>("GameManager");
        gm->noOfBalls = balls;
        runFrames(*game, 60);
        rest = pc().initialPos;
    }
    /// The ball that still has its slingshot behaviour.
    GameObject& ball() {
        // Passes over balls whose controller is gone or being removed and balls about to be
        // destroyed, so right after a spend this is the replacement. A test that wants the old
        // ball must keep its own reference from before.
        for (GameObject* o : game->findAllWithTag("Player"))
            if (auto* pc = o->getComponent<PlayerController>(); pc && !pc->removed() && !o->pendingDestroy())
                return *o;
        throw std::runtime_error("no ball");
    }
    PlayerController& pc() { return *ball().getComponent<PlayerController>(); }
    Rigidbody2D& rb() { return *ball().getComponent<Rigidbody2D>(); }
    SpringJoint2D& spring() { return *ball().getComponent<SpringJoint2D>(); }
    SpringJoint2D& pouchSpring() { return *pc().patch->getComponent<SpringJoint2D>(); }
    // The press has to land on the ball where it is now, but the pull is measured from the rest
    // position.
    void pull(Vec2 by) {
        pressAt(*game, ball().position().xy());
        dragTo(*game, rest + by);
    }
    /// Sends the ball out of the "Down" area, which spends it in the first frame of the spend check.
    void sendOut(GameObject& b) {
        b.getComponent<Rigidbody2D>()->setPosition({20, 20});
        runFrames(*game, 2);
    }

    std::unique_ptr<Game> game;
    GameManagerNew* gm = nullptr;
    Vec2 rest;
};

TEST_F(EarlySlingshot, TheBallsSpringStaysOnThroughThePullAndGoesOffReleaseTimeAfterTheRelease) {
    pull({-1.0f, -0.8f});
    EXPECT_TRUE(spring().enabled()) << "on during the pull";
    EXPECT_FALSE(pouchSpring().enabled()) << "the pouch lets go";
    EXPECT_TRUE(rb().isKinematic());
    releasePointer(*game);
    EXPECT_TRUE(spring().enabled()) << "the spring flings the ball";
    EXPECT_TRUE(pouchSpring().enabled());
    // Stops short of releaseTime by a margin that the two frames further down make up, so the
    // switch-off is pinned to within a couple of frames.
    runSeconds(*game, pc().releaseTime - 2 / 60.0f);
    EXPECT_TRUE(spring().enabled());
    EXPECT_FALSE(game->log().contains("Released"));
    runFrames(*game, 2);
    EXPECT_FALSE(spring().enabled()) << "off after releaseTime";
    EXPECT_TRUE(pc().newBallCheck);
    EXPECT_EQ(game->log().count("Released"), 1u);
    Vec2 v = rb().velocity();
    EXPECT_GT(v.magnitude(), 8.0f) << "flung by the spring";
    // A cosine of 0.97 allows about 14 degrees between the flight and the line opposite the pull.
    EXPECT_GT(dot(v.normalized(), Vec2(1.0f, 0.8f).normalized()), 0.97f) << "opposite the pull";
    EXPECT_EQ(ball().layer(), 0) << "the earlier slingshot never moves its ball to another layer";
}

// Half a unit is too short to shoot, while the pulls of about 1.1 units in the other tests do.
TEST_F(EarlySlingshot, AShortPullSpringsBackWithoutAShot) {
    pull({-0.5f, 0});
    releasePointer(*game);
    runSeconds(*game, 2.0);
    EXPECT_TRUE(spring().enabled());
    EXPECT_LT(distance(ball().position().xy(), rest), 0.15f);
    EXPECT_FALSE(pc().freeBallCheck);
    EXPECT_FALSE(game->log().contains("Released"));
    EXPECT_EQ(gm->noOfBalls, 3);
}

// replaced is how often a spent ball brings a new one: one less than the balls at the start.
struct CountCase {
    int balls;
    int replaced;
};

class EarlySlingshotCount : public EarlySlingshot, public ::testing::WithParamInterface<CountCase> {
    void SetUp() override { start(GetParam().balls); }
};

TEST_P(EarlySlingshotCount, TheBallCountNeverGoesBelowOne) {
    const CountCase& k = GetParam();
    // The loop normally ends at the break, when no ball is left. The bound of two extra shots only
    // keeps a wrong count from looping on. With 3 balls the count goes 3, 2, 1, and the third shot
    // logs "BallOver" and leaves it at 1.
    for (int shot = 0; shot < k.balls + 2; ++shot) {
        pull({-1.0f, -0.5f});
        releasePointer(*game);
        sendOut(ball());
        runSeconds(*game, 0.3);
        if (game->findAllWithTag("Player").empty()) break;
    }
    EXPECT_EQ(gm->noOfBalls, 1);
    EXPECT_EQ(game->log().count("ThisMethodWorks"), static_cast<size_t>(k.replaced));
    EXPECT_EQ(game->log().count("BallOver"), 1u);
    runSeconds(*game, 3.0);
    EXPECT_FALSE(game->log().contains("GameOver")) << "the balls are never found used up";
}

INSTANTIATE_TEST_SUITE_P(Balls, EarlySlingshotCount,
                         ::testing::Values(CountCase{1, 0}, CountCase{2, 1}, CountCase{3, 2}),
                         [](const auto& info) { return std::to_string(info.param.balls) + "Balls"; });

TEST_F(EarlySlingshot, ABallSlowWhenTheCheckBeginsIsSpentAtOnceAndStaysAsALooseBody) {
    pull({-1.0f, -0.5f});
    releasePointer(*game);
    // Kept from before the spend, because ball() moves on to the replacement. The object stays
    // alive in this case, so a plain reference is enough.
    GameObject& shot = ball();
    shot.getComponent<Rigidbody2D>()->setGravityScale(0);
    runSeconds(*game, pc().releaseTime - 3 / 60.0f);
    // Held still as the spring goes off.
    shot.getComponent<Rigidbody2D>()->setBodyType(BodyType::Kinematic);
    shot.getComponent<Rigidbody2D>()->setVelocity({});
    // Four frames cover the three left until releaseTime and the first one of the check.
    runFrames(*game, 4);
    EXPECT_EQ(game->log().count("ThisMethodWorks"), 1u);
    EXPECT_EQ(gm->noOfBalls, 2);
    EXPECT_FALSE(shot.pendingDestroy()) << "at rest in the area: it stays";
    EXPECT_EQ(shot.getComponent<PlayerController>(), nullptr);
    EXPECT_NE(&ball(), &shot);
    EXPECT_LT(distance(ball().position().xy(), rest), 0.1f);
    EXPECT_TRUE(spring().enabled()) << "the next ball is held by its spring";
}

TEST_F(EarlySlingshot, ABallThatLeftTheDownAreaBeforeTheCheckIsSpentAndDestroyedInItsFirstFrame) {
    pull({-1.0f, -0.5f});
    releasePointer(*game);
    // A Ref here, because this ball does get destroyed and the test asks about it afterwards.
    Ref<GameObject> shot = &ball();
    sendOut(*shot);
    // Leaving the area is only remembered in this flag until the check begins.
    EXPECT_TRUE(pc().outside);
    EXPECT_FALSE(game->log().contains("ThisMethodWorks")) << "the check has not begun";
    runSeconds(*game, pc().releaseTime);
    EXPECT_EQ(game->log().count("ThisMethodWorks"), 1u);
    EXPECT_EQ(shot.get(), nullptr) << "a ball out of play is destroyed";
    EXPECT_EQ(game->findAllWithTag("Player").size(), 1u);
}

TEST_F(EarlySlingshot, AShotBallBackInThePouchIsGivenBack) {
    pull({-1.0f, -0.5f});
    releasePointer(*game);
    runSeconds(*game, pc().releaseTime);
    // Kept in the area and moving, so that nothing spends it meanwhile.
    rb().setGravityScale(0);
    rb().setVelocity({0.6f, 0});
    // At 0.6 units a second the ball drifts about 0.6 units meanwhile, long enough for the pouch's
    // collider to be switched on again.
    runSeconds(*game, 1.05);
    EXPECT_TRUE(pc().patch->getComponent<BoxCollider2D>()->enabled()) << "the pouch listens again";
    rb().setVelocity({});
    // Puts the ball right on the pouch so that the two colliders meet in the next frames.
    rb().setPosition(pc().patch->position().xy());
    runFrames(*game, 2);
    EXPECT_EQ(game->log().count("FreeBall"), 1u);
    EXPECT_TRUE(spring().enabled());
    // The shot is undone as a whole: the check is off, the pouch's collider is off and no ball has
    // been charged.
    EXPECT_FALSE(pc().newBallCheck);
    EXPECT_FALSE(pc().patch->getComponent<BoxCollider2D>()->enabled());
    EXPECT_EQ(gm->noOfBalls, 3);
    runSeconds(*game, 1.0);
    EXPECT_LT(distance(ball().position().xy(), rest), 0.15f) << "held at its place again";
}

TEST_F(EarlySlingshot, AFlyingBallCanBeGrabbedAgain) {
    pull({-1.0f, -0.5f});
    releasePointer(*game);
    runSeconds(*game, 0.1);
    // The position is asked for at the moment of the press, since the ball is moving.
    pressAt(*game, ball().position().xy());
    EXPECT_TRUE(pc().isPressed);
}

TEST_F(EarlySlingshot, TheAimLineShowsWhileThePointerIsHeldAnywhereEndingOppositeThePointer) {
    GameObject* line = ball().findChild("Trajectory");
    ASSERT_NE(line, nullptr) << "a child named Trajectory";
    auto* lr = line->getComponent<LineRenderer>();
    ASSERT_NE(lr, nullptr);
    EXPECT_FLOAT_EQ(lr->startWidth, 0.05f);
    EXPECT_FLOAT_EQ(lr->endWidth, 0.05f);
    EXPECT_FALSE(lr->enabled());

    pressAt(*game, {1.5f, 2.0f}); // nowhere near the ball
    moveTo(*game, {1.5f, 2.0f});
    EXPECT_TRUE(lr->enabled());
    ASSERT_EQ(lr->positions.size(), 2u);
    EXPECT_EQ(lr->positions[0], ball().position());
    Vec2 p = game->pointerWorld();
    // The end is mirrored through the world origin and not through the ball: a pointer at (1.5, 2)
    // gives (-1.5, -2).
    EXPECT_EQ(lr->positions[1], Vec3(-p.x, -p.y, 0));
    releasePointer(*game);
    runFrames(*game, 1);
    EXPECT_FALSE(lr->enabled());
}

TEST_F(EarlySlingshot, ASpentBallLyingLooseShowsNoAimLine) {
    pull({-1.0f, -0.5f});
    releasePointer(*game);
    GameObject& shot = ball();
    shot.getComponent<Rigidbody2D>()->setBodyType(BodyType::Kinematic);
    shot.getComponent<Rigidbody2D>()->setVelocity({});
    runSeconds(*game, 0.5);
    ASSERT_EQ(shot.getComponent<PlayerController>(), nullptr);
    pressAt(*game, {2, 2});
    moveTo(*game, {2.1f, 2});
    EXPECT_FALSE(shot.findChild("Trajectory")->getComponent<LineRenderer>()->enabled());
    // The same press must light the new ball's line, which shows that the press was seen and only
    // the spent ball ignored it.
    EXPECT_TRUE(ball().findChild("Trajectory")->getComponent<LineRenderer>()->enabled());
}

} // namespace
} // namespace pf::test
