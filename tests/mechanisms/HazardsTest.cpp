// Bombs, bubbles and the play-area boundary, over a scene with a real slingshot ball.
#include <gtest/gtest.h>

#include "core/GameManagerNew.h"
#include "core/Pins.h"
#include "core/PlayerController1New.h"
#include "engine/audio/AudioSystem.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/Collision2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/physics/SpringJoint2D.h"
#include "mechanisms/Bomb.h"
#include "mechanisms/Bubble.h"
#include "tests/TestGame.h"

namespace pf::test {
namespace {

// Loads the hazards scene into a fresh game for each test, drives it frame by frame and checks
// what bombs, bubbles and the boundary leave behind. Tests start a body moving through the helpers
// or through its rigidbody, let time run, then read the manager's counters, the log, the played
// clips and the objects still in the scene. SetUp has to come first, since the helpers go through
// the loaded game. The log and the clip list build up over a whole test, so a check on either
// covers everything since the load, not just the last step.
class Hazards : public ::testing::Test {
protected:
    void SetUp() override {
        game = makeGame(1, gameAssets());
        game->loadSceneFileNow(fixture("scenes/mech_hazards.json"));
        runFrames(*game, 2);
        gm = game->findComponentWithTag<GameManagerNew>("GameManager");
    }
    // Throws instead of returning null, so callers can chain getComponent on the result; a wrong
    // name ends the test with the name in the message.
    GameObject& obj(const std::string& name) {
        GameObject* o = game->find(name);
        if (!o) throw std::runtime_error("no object " + name);
        return *o;
    }
    // The tag alone is not enough, because "Player Hitter" carries it too; the controller
    // component tells the slingshot ball apart. A ball already marked for destruction is skipped,
    // so once one is spent this returns its successor. Keep a Ref to go on watching the old one.
    GameObject& ball() {
        for (GameObject* o : game->findAllWithTag("Player"))
            if (o->getComponent<PlayerController1New>() && !o->pendingDestroy()) return *o;
        throw std::runtime_error("no ball");
    }
    // Objects waiting to be destroyed are left out, so the count drops as soon as destruction is
    // requested.
    int count(const std::string& name) {
        int n = 0;
        game->forEachObject([&](GameObject& o) { n += o.name() == name && !o.pendingDestroy(); });
        return n;
    }
    int played(const std::string& clip) {
        auto p = game->audio().played();
        return static_cast<int>(std::count(p.begin(), p.end(), clip));
    }
    /// Frees the slingshot ball and sends it off as a shot would: out of its spring, off the picking layer.
    void throwBall(Vec2 from, Vec2 velocity, float gravityScale = 0) {
        GameObject& b = ball();
        // While the spring is enabled it would pull the body back and spoil the chosen path.
        b.getComponent<SpringJoint2D>()->setEnabled(false);
        b.setLayer(2);
        auto* rb = b.getComponent<Rigidbody2D>();
        rb->setPosition(from);
        rb->setVelocity(velocity);
        // With the default of 0 the flight is straight and at constant speed, so a test can work
        // out where the ball will be.
        rb->setGravityScale(gravityScale);
    }
    void tap(Vec2 world) { tapWorld(*game, world); }
    /// Sends a body out through the right-hand side of the boundary; returns once the boundary saw it go.
    void pushOut(GameObject& o) {
        auto* rb = o.getComponent<Rigidbody2D>();
        rb->setPosition({3.6f, o.position().y});
        // At 6 units per second the body covers 0.1 a frame, so the 60-frame limit below allows 6
        // units of travel.
        rb->setVelocity({6, 0});
        for (int i = 0; i < 60 && !game->log().contains(o.name()); ++i)
            runFrames(*game, 1);
        // A failed ASSERT leaves this helper but not the calling test, which carries on with its
        // next statement.
        ASSERT_TRUE(game->log().contains(o.name())) << o.name() << " never left";
    }

    std::unique_ptr<Game> game;
    GameManagerNew* gm = nullptr;
};

struct BombCase {
    const char* name;
    const char* hitter;
    float speed;
    // Written to the bomb before the hit; the speed has to be greater than this, not equal to it.
    float minVelocity;
    bool throughRelativeVelocity;
    bool goesOff;
    // Whether the speed rule's own log line is expected. It appears for a fast ball as well, but
    // not for a slow one, which sets the bomb off by being the ball.
    bool throughLine;
    int explosions;
};

class BombHits : public Hazards, public ::testing::WithParamInterface<BombCase> {};

TEST_P(BombHits, SetOffByTheBallAlwaysAndByOthersOnlyAboveTheThreshold) {
    const BombCase& k = GetParam();
    auto* bomb = obj("Bomb").getComponent<Bomb>();
    bomb->minVelocity = k.minVelocity;
    bomb->throughRelativeVelocity = k.throughRelativeVelocity;
    GameObject& hitter = obj(k.hitter);
    // The contact is built by hand and passed straight to the handler, so the speed is exact and
    // does not depend on the physics step.
    Collision2D c;
    c.collider = hitter.getComponent<CircleCollider2D>();
    c.gameObject = &hitter;
    c.relativeVelocity = {k.speed, 0};
    bomb->onCollisionEnter(c);
    bomb->onCollisionEnter(c); // a second contact before the bomb is gone sets nothing off again
    runFrames(*game, 1);
    EXPECT_EQ(gm->gameOver, k.goesOff);
    EXPECT_EQ(game->log().contains("BombThroughVelocity"), k.throughLine);
    EXPECT_EQ(count("Explosion"), k.explosions);
    EXPECT_EQ(game->find("Bomb") == nullptr, k.goesOff) << "a bomb that goes off is gone";
    EXPECT_TRUE(game->log().contains(k.hitter)) << "the hitter's name is logged either way";
}

// The first two rows pin the comparison: 2.0 against a threshold of 2.0 does nothing, 2.01 goes
// off. With a threshold of 0, even 0.01 is enough. The fifth row meets both rules at once and
// still expects a single explosion.
INSTANTIATE_TEST_SUITE_P(
    Table, BombHits,
    ::testing::Values(BombCase{"ExactlyTheThreshold", "Hitter", 2.0f, 2.0f, true, false, false, 0},
                      BombCase{"JustAboveIt", "Hitter", 2.01f, 2.0f, true, true, true, 1},
                      BombCase{"OnlyTheBallCounts", "Hitter", 9.0f, 2.0f, false, false, false, 0},
                      BombCase{"TheBallHoweverSlow", "Player Hitter", 0.1f, 2.0f, false, true, false, 1},
                      BombCase{"BallFastBothRulesOneBlast", "Player Hitter", 5.0f, 2.0f, true, true, true, 1},
                      BombCase{"DefaultsAnyTouch", "Hitter", 0.01f, 0.0f, true, true, true, 1}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Hazards, ABombHitAfterTheClearStillLosesTheLevel) {
    // Colouring both pins is what clears the level, which sets off the delayed win that the bomb
    // then has to beat.
    obj("Far Pin").getComponent<Pins>()->ColorChange();
    obj("Stray Pin").getComponent<Pins>()->ColorChange();
    runSeconds(*game, 1.1);
    ASSERT_TRUE(gm->stop) << "cleared: the win routine is waiting";
    // The ball-tagged body drops onto the bomb before the win panel is due.
    auto* rb = obj("Player Hitter").getComponent<Rigidbody2D>();
    rb->setPosition({2, -2.4f});
    rb->setGravityScale(1);
    runSeconds(*game, 2.0);
    EXPECT_TRUE(gm->gameOver);
    EXPECT_TRUE(game->log().contains("GameOver"));
    EXPECT_FALSE(game->log().contains("YouWin!"));
}

TEST_F(Hazards, ACaughtBallFloatsUpSlowerAndIsNotCaughtTwice) {
    throwBall({-1.5f, 0}, {6, 0});
    GameObject& b = ball();
    // Stopping at the very frame of the catch lets the speed be read before the upward pull has
    // changed it much: 6 halved is 3.
    for (int i = 0; i < 30 && !b.getComponent<PlayerController1New>()->inBubble; ++i)
        runFrames(*game, 1);
    auto* pc = b.getComponent<PlayerController1New>();
    auto* rb = b.getComponent<Rigidbody2D>();
    ASSERT_TRUE(pc->inBubble);
    EXPECT_EQ(obj("Bubble A").parent(), &b) << "the bubble rides on the ball";
    EXPECT_NEAR(rb->velocity().x, 3.0f, 0.1f) << "half the speed it had";
    EXPECT_FLOAT_EQ(rb->gravityScale(), -0.5f);
    EXPECT_FLOAT_EQ(b.getComponent<CircleCollider2D>()->radius(), 0.4f) << "the bubble's radius";
    // The bubble keeps the ball's own radius here while the ball wears the larger one; the burst
    // test sees 0.2 come back.
    EXPECT_FLOAT_EQ(obj("Bubble A").getComponent<Bubble>()->initialSize, 0.2f);

    Vec3 bPlace = obj("Bubble B").position();
    runSeconds(*game, 0.7); // through Bubble B's place
    EXPECT_GT(rb->velocity().y, 0.5f) << "it rises";
    EXPECT_EQ(obj("Bubble B").parent(), nullptr) << "a caught ball is not caught again";
    EXPECT_EQ(obj("Bubble B").position(), bPlace);
    EXPECT_EQ(played("bubble_in"), 1);
}

TEST_F(Hazards, ACaughtBallIsSparedWhileItsBubbleCanBeTappedAndSpentOnceItFloatsOffTheScreen) {
    throwBall({-1.0f, 0}, {1.6f, 0}); // caught by Bubble A, then rising nearly straight up
    // A Ref, because the ball may be destroyed during the second wait; the height check there
    // falls back to 6 when it is gone.
    Ref<GameObject> b = &ball();
    auto* pc = b->getComponent<PlayerController1New>();
    // Past the play area's top (4, and the bubble's radius) but still on the screen (5, and the radius):
    // spared.
    for (int i = 0; i < 600 && b->position().y < 4.7f; ++i) runFrames(*game, 1);
    ASSERT_TRUE(pc->inBubble);
    EXPECT_TRUE(game->log().contains("Ball")) << "the boundary saw it go";
    EXPECT_EQ(gm->noOfBalls, 3) << "not spent: the bubble can still be tapped";
    EXPECT_EQ(count("Bubble A"), 1);
    EXPECT_EQ(played("out"), 0);
    // Off the top of the screen: spent as if it had left the area, and its bubble goes.
    for (int i = 0; i < 600 && gm->noOfBalls == 3; ++i) runFrames(*game, 1);
    EXPECT_GT(b ? b->position().y : 6.0f, 5.3f);
    EXPECT_EQ(gm->noOfBalls, 2);
    // Crossing the play area's edge and then the screen's edge must spend the ball once, not
    // twice.
    EXPECT_EQ(game->log().count("Outside"), 1u);
    runFrames(*game, 1);
    EXPECT_EQ(count("Bubble A"), 0);
    EXPECT_NE(&ball(), b.get()) << "the next ball waits";
}

TEST_F(Hazards, ATapBurstsTheBubbleAndTheBallFallsAtFullGravity) {
    throwBall({-1.5f, 0}, {6, 0});
    runSeconds(*game, 0.5);
    GameObject& b = ball();
    auto* rb = b.getComponent<Rigidbody2D>();
    rb->setGravityScale(-2); // whatever it was, the burst sets 1
    Ref<GameObject> bubble = &obj("Bubble A");
    tap(bubble->position().xy());
    EXPECT_FALSE(b.getComponent<PlayerController1New>()->inBubble);
    EXPECT_FLOAT_EQ(rb->gravityScale(), 1);
    EXPECT_FLOAT_EQ(b.getComponent<CircleCollider2D>()->radius(), 0.2f);
    EXPECT_FALSE(bubble);
    ASSERT_EQ(count("Audio"), 1) << "the burst sound plays from an object of its own";
    EXPECT_EQ(played("pop"), 1);
    runSeconds(*game, 0.3); // the pop lasts 0.16 s
    EXPECT_EQ(count("Audio"), 0);
    runSeconds(*game, 0.5);
    EXPECT_LT(rb->velocity().y, -2.0f) << "falling again";
}

TEST_F(Hazards, ATapOnAnEmptyBubbleDoesNothing) {
    tap(obj("Bubble B").position().xy());
    // Gives a destruction or a sound object time to show up, so that the checks below mean
    // something.
    runFrames(*game, 1);
    EXPECT_EQ(count("Bubble B"), 1);
    EXPECT_EQ(count("Audio"), 0);
}

TEST_F(Hazards, TheBoundaryRemovesBodiesThatLeaveAfterADelaySilently) {
    for (const char* name : {"Stray Pin", "Hitter", "Player Hitter"}) {
        SCOPED_TRACE(name);
        Ref<GameObject> o = &obj(name);
        // Returns on the frame the boundary reacts, so the delay is timed from there: 1.4 s falls
        // short of 1.5 s and a further 0.2 s passes it.
        pushOut(*o);
        runSeconds(*game, 1.4);
        EXPECT_TRUE(o) << "still there 1.4 s after it left";
        runSeconds(*game, 0.2);
        EXPECT_FALSE(o) << "gone 1.5 s after it left";
    }
    EXPECT_EQ(played("out"), 0) << "only the slingshot ball is heard leaving";
    // Two pins stood at the start, and "Stray Pin" is the one that was removed.
    EXPECT_EQ(gm->noOfPins, 1) << "a pin that left no longer stands in the way";
}

TEST_F(Hazards, AColliderSwitchedOffInsideTheAreaHasNotLeftIt) {
    // The slingshot's pouch switches its collider off whenever a ball is spent.
    Ref<GameObject> patch = game->find("Patch");
    Ref<GameObject> hitter = &obj("Hitter");
    runFrames(*game, 2);
    patch->getComponent<BoxCollider2D>()->setEnabled(true);
    runFrames(*game, 2);
    // Disabling a collider ends its overlap with the boundary just as leaving does, although the
    // body is still inside.
    patch->getComponent<BoxCollider2D>()->setEnabled(false);
    hitter->getComponent<CircleCollider2D>()->setEnabled(false);
    // Longer than the 1.5 s removal delay, so a wrongly scheduled removal would have happened by
    // now.
    runSeconds(*game, 2.0);
    EXPECT_TRUE(patch);
    EXPECT_TRUE(hitter);
    EXPECT_FALSE(game->log().contains("Patch"));
}

TEST_F(Hazards, TheBoundarySparesBubblesAndSpendsTheBallWithASound) {
    Ref<GameObject> bubble = &obj("Bubble Body");
    pushOut(*bubble);
    runSeconds(*game, 2.0);
    EXPECT_TRUE(bubble);

    throwBall({3.5f, -1}, {6, 0});
    for (int i = 0; i < 60 && !game->log().contains("Outside"); ++i)
        runFrames(*game, 1);
    EXPECT_TRUE(game->log().contains("Outside")) << "the ball spends itself on leaving";
    EXPECT_EQ(played("out"), 1);
    EXPECT_EQ(gm->noOfBalls, 2);
}

} // namespace
} // namespace pf::test
