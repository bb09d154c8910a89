// The slingshot ball: pulls, launches, spending, replacement balls and free balls, with the real rig.
#include <gtest/gtest.h>

#include <functional>

#include "core/GameManagerNew.h"
#include "core/Pins.h"
#include "core/PlayerController1New.h"
#include "core/TrajectoryNew2.h"
#include "engine/audio/AudioSystem.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/physics/SpringJoint2D.h"
#include "engine/render/LineRenderer.h"
#include "app/LevelPlay.h"
#include "app/Startup.h"
#include "tests/TestGame.h"

namespace pf::test {
namespace {

// Fixture that plays the slingshot scene through pointer input and whole frames, then reads the
// outcome from the ball, the ball count, the log and the played sounds. Its members are public
// because the case table further down drives it from lambdas outside the class.
class Slingshot : public ::testing::Test {
  public:
    // The error sink goes in before the scene loads, so errors raised while loading are kept too.
    // Thirty frames then let the ball settle on its spring before its place is stored in rest, the
    // point that the pulls and the distance checks are measured from.
    void SetUp() override {
        game = makeGame(1, gameAssets());
        game->setErrorSink([this](const std::string& m) { errors.push_back(m); });
        game->loadSceneFileNow(fixture("scenes/sling.json"));
        runFrames(*game, 30);
        gm = game->findComponentWithTag<GameManagerNew>("GameManager");
        rest = ball().position().xy();
    }
    // Looks the ball up afresh on each call, because a spent ball is replaced by another object. A
    // ball waiting to be destroyed is skipped, as it can still be in the scene next to its
    // successor. Don't keep the reference, or one from pc() or rb(), across frames in which the
    // ball may be replaced.
    GameObject& ball() {
        for (GameObject* o : game->findAllWithTag("Player"))
            if (auto* pc = o->getComponent<PlayerController1New>(); pc && !o->pendingDestroy()) return *o;
        throw std::runtime_error("no ball");
    }
    PlayerController1New& pc() { return *ball().getComponent<PlayerController1New>(); }
    Rigidbody2D& rb() { return *ball().getComponent<Rigidbody2D>(); }
    // The input frame has to be opened before the pointer event and the game stepped after it, so
    // that the press is seen in exactly one frame. The other pointer helpers keep the same order.
    void press(Vec2 at) {
        game->input().beginFrame();
        game->input().pointerDown(game->worldToScreen(Vec3(at)));
        game->frame(1 / 60.0f);
    }
    // Moves the pointer in equal parts from where it is now, not from the ball, so a press has to
    // come first. With 10 frames the first move covers a tenth of the way and the last one lands
    // on the target.
    void dragTo(Vec2 to, int frames = 10) {
        Vec2 from = game->pointerWorld();
        for (int i = 1; i <= frames; ++i) {
            game->input().beginFrame();
            game->input().pointerMove(
                game->worldToScreen(Vec3(from + (to - from) * (static_cast<float>(i) / frames))));
            game->frame(1 / 60.0f);
        }
    }
    // Lets go at the pointer's last place, so the release itself doesn't change the pull.
    void release() {
        game->input().beginFrame();
        game->input().pointerUp(game->input().pointerScreen());
        game->frame(1 / 60.0f);
    }
    // The pull is an offset from the stored rest point, not from the current ball. It fits
    // replacement balls as well, because they come to rest at the same place.
    void shoot(Vec2 pull) {
        press(rest);
        dragTo(rest + pull);
        release();
    }
    std::vector<std::string> sounds() { return game->audio().played(); }

    void wait(double seconds) { runSeconds(*game, seconds); }
    /// Holds the ball where it is, as if it had stopped dead.
    void hold(double seconds) {
        // Adding 0.5 rounds to the nearest frame: 0.1 s gives 6 frames and 2.1 s gives 126. The
        // ball is looked up in every pass, so if it is replaced midway the hold carries on with
        // the new one. The gravity scale stays 0 afterwards.
        for (int i = 0; i < static_cast<int>(seconds * 60 + 0.5); ++i) {
            rb().setGravityScale(0);
            rb().setVelocity({0, 0});
            runFrames(*game, 1);
        }
    }
    /// Lets a shot ball fly off and then stop dead: the rest check starts.
    void shootAndStop() {
        shoot({-1.2f, -0.6f});
        runSeconds(*game, 0.3);
        hold(0.1);
    }
    GameObject& obj(const std::string& name) {
        GameObject* found = nullptr;
        // The first object with the name wins: once found is set, the condition fails and the
        // pointer is kept for the rest of the walk.
        game->forEachObject([&](GameObject& o) { found = !found && o.name() == name ? &o : found; });
        if (!found) throw std::runtime_error("no object " + name);
        return *found;
    }
    // Reads the pouch's collider through the current ball's link to it, so it also works after a
    // replacement.
    bool pouchListens() { return pc().patch->getComponent<BoxCollider2D>()->enabled(); }

    std::unique_ptr<Game> game;
    GameManagerNew* gm = nullptr;
    Vec2 rest;
    std::vector<std::string> errors;
};

TEST_F(Slingshot, APullWithinTheMinimumStretchSpringsBack) {
    press(rest);
    dragTo(rest + Vec2(-0.6f, 0));
    EXPECT_FALSE(pc().minStretchAchieved);
    release();
    runSeconds(*game, 1.0);
    EXPECT_LT(distance(ball().position().xy(), rest), 0.05f) << "held by its spring again";
    EXPECT_EQ(gm->noOfBalls, 3);
    EXPECT_FALSE(ball().getComponent<TrajectoryNew2>()->isBallThrown);
    auto s = sounds();
    EXPECT_NE(std::find(s.begin(), s.end(), "stretch"), s.end());
    EXPECT_EQ(std::find(s.begin(), s.end(), "release"), s.end()) << "no release clip for a short pull";
    // Dots already marked for destruction are left out, or the old set could be counted together
    // with the new one.
    int dots = 0;
    for (GameObject* c : ball().children())
        dots += c->name() == "Dot" && !c->pendingDestroy();
    EXPECT_EQ(dots, ball().getComponent<TrajectoryNew2>()->numOfTrajectoryPoints) << "a fresh set of dots";
}

TEST_F(Slingshot, ALongPullIsHeldAtReachAndLaunchesWithTheCappedImpulse) {
    Vec2 pull{-3.0f, -1.5f}; // farther than both the reach and the launch cap
    press(rest);
    dragTo(rest + pull);
    // The reach is measured from midPos, not from the ball's rest point, so both the distance and
    // the direction below are taken from there.
    Vec2 mid = pc().midPos;
    EXPECT_NEAR(distance(ball().position().xy(), mid), pc().maxStretch, 0.02f);
    Vec2 dir = (ball().position().xy() - mid).normalized();
    EXPECT_NEAR(dot(dir, (rest + pull - mid).normalized()), 1.0f, 1e-3f);
    EXPECT_TRUE(pc().minStretchAchieved);
    release();
    auto& t = *ball().getComponent<TrajectoryNew2>();
    // Velocity is impulse over mass: the capped pull length times power, divided by the mass,
    // pointing against the pull. This maxStretch belongs to the trajectory component and is a
    // different field from the controller's reach checked above.
    Vec2 expected = (-pull).normalized() * (t.maxStretch * t.power / rb().mass());
    EXPECT_NEAR(rb().velocity().x, expected.x, 0.05f);
    EXPECT_NEAR(rb().velocity().y, expected.y, 0.25f) << "one step of gravity at most";
    EXPECT_EQ(ball().layer(), 2) << "a shot ball cannot be grabbed";
    auto s = sounds();
    EXPECT_NE(std::find(s.begin(), s.end(), "release"), s.end());
}

TEST_F(Slingshot, ABallIsSpentAfterStayingSlowForTwoSecondsNotWhenItSpeedsUpAgain) {
    shoot({-1.5f, -0.5f});
    runSeconds(*game, 0.3);
    // Without gravity the ball keeps the speeds set here, so the test alone decides when it counts
    // as slow.
    rb().setGravityScale(0);
    rb().setVelocity({1, 0});
    runFrames(*game, 2);
    rb().setVelocity({0, 0}); // slow: the rest check starts
    runSeconds(*game, 1.0);
    rb().setVelocity({1, 0}); // moving again while the check waits
    // The first check began 1.0 s earlier and comes due 2 s after its start, which falls inside
    // this 1.5 s while the ball moves at speed 1.
    runSeconds(*game, 1.5);
    EXPECT_FALSE(game->log().contains("BallsDeducting")) << "the check found the ball moving";
    rb().setVelocity({0, 0}); // the next slow-down
    // The wait starts again from this slow-down: 1.9 s is still too short, and the further 0.2 s
    // makes 2.1 s and passes the limit.
    runSeconds(*game, 1.9);
    EXPECT_FALSE(game->log().contains("BallsDeducting"));
    runSeconds(*game, 0.2);
    EXPECT_EQ(game->log().count("BallsDeducting"), 1u) << "spent 2 s after its next slow-down";
    EXPECT_EQ(gm->noOfBalls, 2);
}

TEST_F(Slingshot, ThreeBallsGiveTwoReplacementsThenBallOver) {
    for (int expected : {2, 1, 0}) {
        // Fetched again in each pass, since the ball of the pass before has been replaced. The
        // reference is used only before the frames run.
        GameObject& b = ball();
        b.getComponent<Rigidbody2D>()->setPosition({20, 20}); // out of the play area
        runFrames(*game, 2);
        EXPECT_EQ(gm->noOfBalls, expected);
        runFrames(*game, 30);
    }
    // Each of the three balls logs that it went outside, but only the two that get a replacement
    // log a deduction. The last one logs the end instead.
    EXPECT_EQ(game->log().count("BallsDeducting"), 2u);
    EXPECT_EQ(game->log().count("BallOver"), 1u);
    EXPECT_EQ(game->log().count("Outside"), 3u);
    // Only 32 frames, about half a second, have passed since the last ball was moved out.
    EXPECT_NE(game->findWithTag("Player"), nullptr) << "the last ball lives on for a second";
    runSeconds(*game, 1.0);
    EXPECT_EQ(game->findWithTag("Player"), nullptr);
}

TEST_F(Slingshot, TheNextBallComesOutAtRestOnTheDefaultLayerHeldByItsSpring) {
    shoot({-1.5f, -0.5f});
    ball().getComponent<Rigidbody2D>()->setPosition({20, 20});
    runSeconds(*game, 1.0);
    GameObject& next = ball();
    EXPECT_EQ(next.layer(), 0);
    EXPECT_LT(distance(next.position().xy(), rest), 0.05f);
    // The flag belongs to each ball and is raised by its shot, so a fresh ball has to start with
    // it down. The second shot below shows it going up.
    EXPECT_FALSE(pc().freeBallCheck);
    ASSERT_TRUE(pc().patch) << "the clone still knows the rig";
    EXPECT_EQ(pc().patch->name(), "Patch");
    EXPECT_TRUE(pc().lr1 && pc().lr2);
    shoot({-1.5f, -0.5f}); // and can be shot
    EXPECT_TRUE(pc().freeBallCheck);
}

TEST_F(Slingshot, ABallThatFallsBackIntoThePouchIsGivenBack) {
    shoot({-1.2f, -0.2f});
    runSeconds(*game, 0.7); // the pouch listens again releaseTime + 0.5 s after the shot
    rb().setVelocity({0, 0});
    // The ball is put on the pouch with no speed, so it can't leave again before the contact is
    // noticed. Two frames are far too few for the two-second rest check to spend it first.
    rb().setPosition(pc().patch->position().xy());
    runFrames(*game, 2);
    EXPECT_EQ(game->log().count("FreeBall"), 1u);
    EXPECT_EQ(gm->noOfBalls, 3);
    EXPECT_EQ(ball().layer(), 0);
    EXPECT_LT(distance(ball().position().xy(), pc().initialPos), 0.05f);
    EXPECT_FALSE(ball().getComponent<TrajectoryNew2>()->isBallThrown);
}

/// What the player meets at the slingshot, and what must come of it.
struct SlingCase {
    // Becomes part of the test's name, so it may hold only letters, digits and underscores.
    const char* name;
    // The count set before play, including the ball already in the slingshot: 1 means that ball is
    // the last.
    int balls;
    std::function<void(Slingshot&)> play;
    int ballsLeft;
    // How many times a ball must have been given back, counted in the log.
    size_t freeBalls;
};

class SlingshotFaults : public Slingshot, public ::testing::WithParamInterface<SlingCase> {};

// A failed ASSERT inside play leaves only that lambda, so the checks after it still run. The
// message reads errors.front() only when the expectation fails, which is when the list has an
// entry.
TEST_P(SlingshotFaults, EachBallIsSpentOnceAndOnlyAReturnGivesItBack) {
    const SlingCase& k = GetParam();
    gm->noOfBalls = k.balls;
    k.play(*this);
    EXPECT_EQ(gm->noOfBalls, k.ballsLeft);
    EXPECT_EQ(game->log().count("FreeBall"), k.freeBalls);
    EXPECT_TRUE(errors.empty()) << errors.front();
}

INSTANTIATE_TEST_SUITE_P(
    Table, SlingshotFaults,
    ::testing::Values(
        SlingCase{"ARestSpendKeepsThePouchOutOfTheNextShotsWay", 3,
                  [](Slingshot& s) {
                      s.shootAndStop();
                      s.hold(2.1); // spent by coming to rest
                      ASSERT_EQ(s.gm->noOfBalls, 2);
                      EXPECT_FALSE(s.pouchListens());
                      s.wait(0.5);
                      s.shoot({-1.3f, -0.4f}); // the pouch springs back through where the ball was
                      // The two waits bracket the moment the pouch's collider comes back: off at
                      // 0.6 s, on at 0.7 s.
                      s.wait(0.6);
                      EXPECT_FALSE(s.pouchListens()) << "still off 0.6 s after the release";
                      s.wait(0.1);
                      EXPECT_TRUE(s.pouchListens()) << "back on releaseTime + 0.5 s after it";
                  },
                  2, 0},
        SlingCase{"AReturnIntoThePouchStillGivesTheBallBack", 3,
                  [](Slingshot& s) {
                      s.shoot({-1.2f, -0.2f});
                      s.wait(0.7);
                      s.rb().setVelocity({0, 0});
                      s.rb().setPosition(s.pc().patch->position().xy());
                      runFrames(*s.game, 2);
                  },
                  3, 1},
        SlingCase{"ABeamReachedDuringThePullSendsThePouchBackToRest", 3,
                  [](Slingshot& s) {
                      // Taken before the press, because the pull drags the pouch away with the
                      // ball.
                      Vec2 pouchRest = s.pc().patch->position().xy();
                      s.press(s.rest);
                      s.dragTo(s.rest + Vec2{-1.0f, -0.5f});
                      Vec2 held = s.ball().position().xy();
                      // The beam is brought to the held ball while the pointer is still down, so
                      // the ball is lost in mid-pull and the later release finds it already spent.
                      s.obj("Test Beam").setPosition(Vec3(held, 0));
                      runFrames(*s.game, 2);
                      ASSERT_EQ(s.gm->noOfBalls, 2) << "spent at once";
                      s.release();
                      s.wait(1.0);
                      auto* patch = s.pc().patch.get();
                      EXPECT_TRUE(patch->getComponent<SpringJoint2D>()->enabled());
                      EXPECT_LT(distance(patch->position().xy(), pouchRest), 0.05f) << "not left hanging";
                  },
                  2, 0},
        SlingCase{"ABallThatNeverSpeedsUpIsSpentAfterTheLongestWatch", 3,
                  [](Slingshot& s) {
                      s.shoot({-1.2f, -0.6f});
                      s.hold(9.5); // stopped before the watch began: never seen moving
                      EXPECT_EQ(s.gm->noOfBalls, 3);
                      // The watch has to end between 9.5 s and 10.5 s after the shot.
                      s.hold(1.0);
                      EXPECT_EQ(s.game->log().count("BallTimedOut"), 1u);
                  },
                  2, 0},
        SlingCase{"ALastBallLeavingWhileItsRestCheckWaitsIsSpentOnce", 1,
                  [](Slingshot& s) {
                      s.shootAndStop();
                      // With the 0.1 s hold in shootAndStop the check has waited about 1.6 s of
                      // its 2 s. The ball leaves before it is due, and the 2 s that follow run
                      // past that moment, so a second spend would show.
                      s.hold(1.5);
                      s.rb().setPosition({20, 20}); // out of the area while the rest check waits
                      s.wait(2.0);
                      EXPECT_EQ(s.game->log().count("BallOver"), 1u);
                  },
                  0, 0},
        SlingCase{"ALastBallStuckOnAMagnetIsSpentOnce", 1,
                  [](Slingshot& s) {
                      s.shoot({-1.2f, -0.6f});
                      s.wait(0.3);
                      GameObject& magnet = s.obj("Test Magnet");
                      s.rb().setPosition(magnet.position().xy() + Vec2{0, 0.45f});
                      s.rb().setVelocity({0, 0});
                      s.rb().setGravityScale(1);
                      s.wait(4.0); // the rest check and the magnet both come due
                      EXPECT_EQ(s.game->log().count("Magnet"), 1u);
                      EXPECT_EQ(s.game->log().count("BallOver"), 1u);
                  },
                  0, 0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Slingshot, APressInTheFrameTheNextBallAppearsMeetsAReadyBall) {
    rb().setPosition({20, 20}); // leaves the area in the next step; its replacement comes in that frame
    press(rest);
    // A count of 2 after the single frame run by press proves that the loss and the replacement
    // both fell into the frame of the press.
    ASSERT_EQ(gm->noOfBalls, 2);
    EXPECT_TRUE(pc().isPressed) << "the new ball took the press";
    dragTo(rest + Vec2{-1.0f, -0.4f});
    // The pull is about 1.08 long, so 0.9 leaves some slack and still rules out a ball that stayed
    // at rest.
    EXPECT_GT(distance(ball().position().xy(), rest), 0.9f) << "and follows the pointer";
    release();
    EXPECT_TRUE(errors.empty()) << errors.front();
}

TEST(SlingshotStart, ABallThatStartsInsideALiveBeamIsSpentByItsOwnRuleWithoutAnError) {
    auto game = makeGame(1, gameAssets());
    game->loadSceneFileNow(fixture("scenes/sling_in_beam.json")); // the beam's notices come in the first step
    runSeconds(*game, 2.0);
    auto* gm = game->findComponentWithTag<GameManagerNew>("GameManager");
    // Three notices for three balls: each replacement appears in the same beam and is lost in
    // turn, until none is left.
    EXPECT_EQ(game->log().count("Laser"), 3u) << "each new ball waits in the beam too";
    EXPECT_EQ(game->log().count("BallOver"), 1u);
    EXPECT_EQ(gm->noOfBalls, 0) << "never below zero";
}

// The parameter is the pull of the second shot; the first is the same in each case.
class AfterARestSpend : public ::testing::TestWithParam<Vec2> {};

TEST_P(AfterARestSpend, TheNextShotIsNotGivenBackAsAFreeBall) {
    auto game = makeGame(1, gameAssets());
    std::vector<std::string> errors;
    game->setErrorSink([&](const std::string& m) { errors.push_back(m); });
    startGame(*game, "1");
    // A weak pull that drops the ball in front of the slingshot, then the pull of the case.
    Vec2 pull = GetParam();
    // The shots come at 1.2 s and 9 s. The gap gives the weak one time to roll out, stop and be
    // spent, and the run goes on for 1.5 s after the second.
    playLevel(*game,
              InputScript::parse("1.2 shot -1.2 -2.6099 -0.45 -0.75 0.3\n9 shot -1.2 -2.6099 " + std::to_string(pull.x) +
                                 " " + std::to_string(pull.y) + " 0.3\n"),
              10.5);
    auto played = game->audio().played();
    EXPECT_EQ(std::count(played.begin(), played.end(), "release"), 2) << "both pulls were shots";
    EXPECT_GE(game->log().count("BallsDeducting"), 1u) << "the weak shot was spent by coming to rest";
    EXPECT_FALSE(game->log().contains("FreeBall")) << "the second shot is not given back";
    auto* gm = game->findComponentWithTag<GameManagerNew>("GameManager");
    // The second ball may or may not be spent by the end, so the count is compared with the
    // deductions logged instead of a fixed number.
    EXPECT_EQ(gm->noOfBalls, 3 - static_cast<int>(game->log().count("BallsDeducting")));
    EXPECT_TRUE(errors.empty()) << errors.front();
}

// Pulls after which the pouch used to swing through the new ball, and one after which it did not.
INSTANTIATE_TEST_SUITE_P(Level1, AfterARestSpend,
                         ::testing::Values(Vec2{-1.3f, -0.2f}, Vec2{-0.3f, -1.2f}, Vec2{-1.0f, -1.4f}));

TEST_F(Slingshot, StarsCountTheBallInPlay) {
    shoot({-1.0f, -0.6f});
    runFrames(*game, 2);
    // The level's only pin, put in the flying ball's way.
    auto* pin = game->find("Far Pin");
    // Puts the pin where the ball will be in 0.08 s, about five steps ahead, at its present
    // velocity. The bit of fall in that time is ignored.
    pin->getComponent<Rigidbody2D>()->setPosition(ball().position().xy() + rb().velocity() * 0.08f);
    runSeconds(*game, 0.5);
    ASSERT_TRUE(pin->getComponent<Pins>()->dead) << "the shot knocked it";
    ASSERT_TRUE(game->log().contains("Stars- 3"));
    EXPECT_FALSE(game->log().contains("BallsDeducting")) << "the clear came with the ball still in play";
    EXPECT_EQ(game->settings().getInt("Stars"), 3);
}

TEST_F(Slingshot, ABallInABubbleThatReachesThePouchIsNotGivenBack) {
    shoot({-1.2f, -0.2f});
    runSeconds(*game, 0.7);
    // The steps match the test in which the ball is given back, so this flag is what makes the
    // difference.
    pc().inBubble = true;
    rb().setVelocity({0, 0});
    rb().setPosition(pc().patch->position().xy());
    runFrames(*game, 2);
    EXPECT_FALSE(game->log().contains("FreeBall"));
    EXPECT_TRUE(ball().getComponent<TrajectoryNew2>()->isBallThrown) << "still the shot ball";
}

TEST_F(Slingshot, ThePreviewDotsLieWhereTheLaunchedBallThenFlies) {
    press(rest);
    dragTo(rest + Vec2(-1.2f, -0.9f));
    runFrames(*game, 2); // the pointer held still: the dots start where the ball is let go
    auto& t = *ball().getComponent<TrajectoryNew2>();
    std::vector<Vec2> dots;
    for (auto& d : t.trajectoryPoints)
        if (d && d->activeSelf()) dots.push_back(d->position().xy());
    // All the dots have to be showing, because a dot's index gives its time below and a hidden one
    // would shift those after it.
    ASSERT_EQ(static_cast<int>(dots.size()), t.numOfTrajectoryPoints);
    release();
    // The ball's place after each physics step of its flight, from the moment of the launch.
    const float step = 1 / 60.0f;
    std::vector<Vec2> flight{ball().position().xy()};
    // Records one step beyond the last dot's time, so that flight[k + 1] exists for it. With 30
    // dots the last lies at 0.30 s, which is step 18, and the loop stops once step 19 is stored.
    while (static_cast<float>(flight.size() - 1) * step < 0.01f * static_cast<float>(dots.size()) + step) {
        runFrames(*game, 1);
        flight.push_back(ball().position().xy());
    }
    // Used for the tolerance below, which grants twice the drift named there plus 0.01.
    const float g = game->physics().gravity().magnitude();
    for (size_t i = 0; i < dots.size(); ++i) {
        float at = 0.01f * static_cast<float>(i + 1); // each dot is 0.01 s further along the flight
        // Dots and physics steps don't fall on the same times, so the flight is interpolated. The
        // fourth dot is at 0.04 s, or 2.4 steps: k is 2, f is 0.4, and the point lies 40% of the
        // way from flight[2] to flight[3].
        auto k = static_cast<size_t>(at / step);
        float f = at / step - static_cast<float>(k);
        Vec2 there = flight[k] + (flight[k + 1] - flight[k]) * f;
        // The world steps gravity in whole steps, so it falls behind the exact curve by g * step * t / 2.
        EXPECT_LT(distance(dots[i], there), 0.01f + g * step * at) << "dot " << i << " at " << at << " s";
    }
}

} // namespace
} // namespace pf::test
