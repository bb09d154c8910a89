// The movement scripts, on objects made in code: poses at chosen scene times, the ping-pong's state
// table, the lift's turns and its kick.
#include <cmath>

#include <gtest/gtest.h>

#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/Collision2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "mechanisms/MovingPlatform1.h"
#include "mechanisms/MovingSpeed.h"
#include "mechanisms/RotateScript.h"
#include "mechanisms/TanMov.h"
#include "mechanisms/TriangleRotator.h"
#include "mechanisms/TrignometricMovement.h"
#include "mechanisms/TrignometricRotation.h"
#include "mechanisms/TrignometricScale.h"
#include "tests/TestGame.h"

namespace pf::test {
namespace {

// Puts movement scripts on objects made in code, runs the game to chosen times and compares poses
// with values worked out by hand. The swaying scripts follow a sine, cosine or tangent of scene
// time, so their tests name a time and an expected place. The platform and lift scripts keep a
// state that turns around, and their tests check that state along with the position. Scene time
// only moves forward, so the times within one test have to rise. Used as a frequency, this
// constant makes a full period last 4 s.
constexpr float kHalfPi = kPi / 2;

class Movers : public ::testing::Test {
  protected:
    void SetUp() override { game = makeGame(); }
    // Each object gets the same name, so tests hold on to the returned reference instead of
    // searching by name.
    GameObject& make(Vec3 at = {}) {
        GameObject& o = game->createObject("Mover");
        o.setLocalPosition(at);
        return o;
    }
    /// Runs whole frames of 1/60 s until scene time reaches `t`.
    void runTo(double t) {
        // The small margin absorbs rounding in the summed frame times; without it, a sum a hair
        // below the target would cost one frame too many.
        while (game->sceneTime() + 1e-9 < t)
            runFrames(*game, 1);
    }
    std::unique_ptr<Game> game;
};

void expectNear(Vec3 got, Vec3 want, float tol = 1e-3f) {
    EXPECT_NEAR(got.x, want.x, tol);
    EXPECT_NEAR(got.y, want.y, tol);
    EXPECT_NEAR(got.z, want.z, tol);
}

struct SwayCase {
    const char* name;
    Vec3 distance, frequency;
    // Switches y from sine to cosine, so the motion begins at the top of the circle rather than at
    // the start position.
    bool circular;
    double t;
    Vec3 want; ///< from a start at (1, 2, 0)
};

class SineMovement : public Movers, public ::testing::WithParamInterface<SwayCase> {};

TEST_P(SineMovement, FollowsTheSineRuleOnSceneTime) {
    const SwayCase& k = GetParam();
    GameObject& o = make({1, 2, 0});
    // The fields are set before the first frame runs, so the script moves with them from the
    // beginning.
    auto& m = o.addComponent<TrignometricMovement>();
    m.Distance = k.distance;
    m.MovementFrequency = k.frequency;
    m.circular = k.circular;
    runTo(k.t);
    expectNear(o.localPosition(), k.want);
}

// QuarterPeriod: sin(pi/2) = 1, so x = 1 + 2 and y = 2 + 1. In the circular quarter turn y is 2 +
// cos(pi/2) = 2, and after 4 s cos(2 pi) = 1 puts it at 3. A zero y frequency leaves the cosine at
// 1, which is why y stays at 3 there instead of resting at 2.
INSTANTIATE_TEST_SUITE_P(
    Table, SineMovement,
    ::testing::Values(
        SwayCase{"QuarterPeriod", {2, 1, 0}, {kHalfPi, kHalfPi, 0}, false, 1.0, {3, 3, 0}},
        SwayCase{"HalfPeriodBackAtStart", {2, 1, 0}, {kHalfPi, kHalfPi, 0}, false, 2.0, {1, 2, 0}},
        SwayCase{"CircularQuarterTurn", {1, 1, 0}, {kHalfPi, kHalfPi, 0}, true, 1.0, {2, 2, 0}},
        SwayCase{"CircularTopAgainAfterAPeriod", {1, 1, 0}, {kHalfPi, kHalfPi, 0}, true, 4.0, {1, 3, 0}},
        SwayCase{"ZeroFrequencyStays", {2, 1, 3}, {0, 0, 0}, false, 1.5, {1, 2, 0}},
        SwayCase{"CircularZeroYFrequencyHoldsTheTop", {2, 1, 0}, {kHalfPi, 0, 0}, true, 1.0, {3, 3, 0}},
        SwayCase{"DepthSways", {0, 0, 2}, {0, 0, kHalfPi}, false, 1.0, {1, 2, 2}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Movers, RotationAndScaleSwayOnTheSameClock) {
    GameObject& turner = make();
    turner.setLocalEulerAngles({0, 0, 10});
    auto& r = turner.addComponent<TrignometricRotation>();
    r.AngleLimit = {0, 0, 30};
    r.RotationFrequency = {0, 0, kHalfPi};
    GameObject& pulser = make();
    auto& s = pulser.addComponent<TrignometricScale>();
    s.ScaleLimit = {0.2f, 0.2f, 0};
    s.ScaleFrequency = {kPi, kPi, 0};
    runTo(0.5);
    // The sway is added to the starting scale of 1: 1 + 0.2 sin(pi x 0.5) = 1.2. At 1.5 s the sine
    // is -1, giving 0.8.
    expectNear(pulser.localScale(), {1.2f, 1.2f, 1});
    runTo(1.0);
    // 10 + 30 sin(pi/2) = 40. At 3 s the sine is -1, so the angle is 10 - 30 = -20, reported as a
    // negative angle and not as 340.
    EXPECT_NEAR(turner.localEulerAngles().z, 40.0f, 1e-2f);
    runTo(1.5);
    expectNear(pulser.localScale(), {0.8f, 0.8f, 1}); // pulses between 0.8 and 1.2 every 2 s
    runTo(3.0);
    EXPECT_NEAR(turner.localEulerAngles().z, -20.0f, 1e-2f);
}

TEST_F(Movers, TheTangentSweepCrossesOneWayAndComesBackFromTheOtherSide) {
    // Levels use both names: the one a scene file says "TanMovement" moves as the one made in code.
    game->loadSceneFileNow(fixture("scenes/mech_sweep.json"));
    GameObject& b = *game->find("Sweeper");
    // Made before any frame has run, so both sweepers start on the same frame and can be compared
    // for exact equality.
    GameObject& a = make({0.5f, 0, 0});
    auto& ta = a.addComponent<TanMov>();
    ta.Distance = {1, 0, 0};
    ta.MovementFrequency = {kHalfPi, 0, 0};
    runFrames(*game, 1);
    EXPECT_NEAR(a.localPosition().x, 0.5f + std::tan(kHalfPi / 60), 1e-4f) << "starts at its place";
    runTo(0.5);
    EXPECT_NEAR(a.localPosition().x, 1.5f, 1e-3f) << "tan(pi/4) = 1";
    EXPECT_EQ(a.localPosition(), b.localPosition());
    // tan(59 pi / 120) is about 38.2, and two frames later the tangent is about -38.2. The checks
    // stay one frame off t = 1 on either side, because the tangent has no finite value there.
    runTo(59.0 / 60.0); // just before t f = pi/2
    EXPECT_GT(a.localPosition().x, 30.0f) << "far off to the right";
    runTo(61.0 / 60.0);
    EXPECT_LT(a.localPosition().x, -30.0f) << "back from the far left";
    EXPECT_EQ(a.localPosition(), b.localPosition());
}

TEST_F(Movers, RotateScriptTurnsPerFrameAndTriangleRotatorPerSecond) {
    GameObject& perFrame = make();
    perFrame.addComponent<RotateScript>().Speed = 2;
    GameObject& perSecond = make();
    perSecond.addComponent<TriangleRotator>().speed = 90;
    runFrames(*game, 60, 1 / 60.0f);
    EXPECT_NEAR(perFrame.localEulerAngles().z, 120.0f, 1e-3f);
    EXPECT_NEAR(perSecond.localEulerAngles().z, 90.0f, 1e-2f);
    // Half as many frames over the same second: the per-frame script adds 30 x 2 = 60 degrees, the
    // per-second one another 90. Both end at 180, from 120 and from 90.
    runFrames(*game, 30, 1 / 30.0f);
    EXPECT_NEAR(perFrame.localEulerAngles().z, 180.0f, 1e-3f)
        << "60 degrees per second at 30 frames per second";
    EXPECT_NEAR(perSecond.localEulerAngles().z, 180.0f, 1e-2f) << "the same speed at any frame rate";
}

struct PingPongCase {
    const char* name;
    // The state set before the start; it names the previous direction, so the start flips it.
    // "ToPosition1" therefore heads for position 2 first, and an empty text does the same.
    const char* authored;
    const char* stateAfterStart;
    Vec2 firstTarget;
    const char* stateAfterReset;
    Vec2 secondTarget;
};

class PingPong : public Movers, public ::testing::WithParamInterface<PingPongCase> {};

TEST_P(PingPong, TheAuthoredStateDecidesTheFirstTarget) {
    const PingPongCase& k = GetParam();
    GameObject& m1 = make({-2, 1, 0});
    GameObject& m2 = make({2, 1, 0});
    GameObject& platform = make({0, 0, 0});
    auto& p = platform.addComponent<MovingPlatform1>();
    p.movingPlatforms = &platform;
    p.position1 = &m1;
    p.position2 = &m2;
    p.currentState = k.authored;
    // A target that neither marker has, so the row with an unknown state can show that it is left
    // alone and that the platform still travels to it.
    p.newPosition = {0, -3};
    // The share covered per frame is smooth x frame time, here 60 x 1/60 = 1.
    p.smooth = 60; // all the way in one frame
    p.resetTime = 1;
    runFrames(*game, 1);
    EXPECT_EQ(p.currentState, k.stateAfterStart);
    EXPECT_EQ(p.newPosition, k.firstTarget);
    // The first frame chooses the target; by the end of this one the platform has arrived.
    runFrames(*game, 1);
    EXPECT_EQ(platform.position(), Vec3(k.firstTarget, 0));
    // One reset time later the state flips and the other marker becomes the target.
    runSeconds(*game, 1.0);
    EXPECT_EQ(p.currentState, k.stateAfterReset);
    EXPECT_EQ(p.newPosition, k.secondTarget);
}

INSTANTIATE_TEST_SUITE_P(
    Table, PingPong,
    ::testing::Values(
        PingPongCase{
            "Empty", "", MovingPlatform1::kToPosition2, {2, 1}, MovingPlatform1::kToPosition1, {-2, 1}},
        PingPongCase{"ToPosition1",
                     MovingPlatform1::kToPosition1,
                     MovingPlatform1::kToPosition2,
                     {2, 1},
                     MovingPlatform1::kToPosition1,
                     {-2, 1}},
        PingPongCase{"ToPosition2",
                     MovingPlatform1::kToPosition2,
                     MovingPlatform1::kToPosition1,
                     {-2, 1},
                     MovingPlatform1::kToPosition2,
                     {2, 1}},
        PingPongCase{"AnyOtherTextNeverChanges", "Parked", "Parked", {0, -3}, "Parked", {0, -3}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Movers, ThePingPongFollowsAMarkerThatMoved) {
    GameObject& m1 = make({-2, 1, 0});
    GameObject& m2 = make({2, 1, 0});
    GameObject& platform = make();
    auto& p = platform.addComponent<MovingPlatform1>();
    p.movingPlatforms = &platform;
    p.position1 = &m1;
    p.position2 = &m2;
    p.smooth = 3;
    p.resetTime = 1;
    runFrames(*game, 1);
    // Moved while the platform is heading for position 2. The marker's place is read when the
    // state flips, so the new place is the one that counts.
    m1.setPosition({-1, -1, 0});
    runSeconds(*game, 1.0);
    EXPECT_EQ(p.newPosition, Vec2(-1, -1));
    // Taken after the flip, so the next frame is a single step towards a known target: 3/60, or 5
    // percent, of the remaining way.
    Vec3 before = platform.position();
    runFrames(*game, 1);
    // Eases out: each frame covers smooth x frame time of the remaining way.
    Vec3 want = before + (Vec3{-1, -1, 0} - before) * (3.0f / 60.0f);
    expectNear(platform.position(), want, 1e-4f);
}

class Lift : public Movers {
  protected:
    // movPos is an offset from the start, not a place: from y = -1 an offset of 2 puts the top at
    // y = 1.
    MovingSpeed& makeLift(Vec3 movPos, int up, int down) {
        GameObject& o = make({0, -1, 0});
        auto& m = o.addComponent<MovingSpeed>();
        m.movPos = movPos;
        m.upSpeed = up;
        m.downSpeed = down;
        m.force = 600;
        return m;
    }
};

TEST_F(Lift, GoesUpTurnsAtTheTopAndComesDownAtItsOwnSpeed) {
    MovingSpeed& m = makeLift({0, 2, 0}, 2, 1);
    GameObject& o = m.gameObject();
    runFrames(*game, 1);
    EXPECT_TRUE(m.moveUp);
    runSeconds(*game, 0.5);
    // One frame plus 30 more make 31 frames.
    EXPECT_NEAR(o.position().y, -1 + 2 * (31 / 60.0f), 1e-3f) << "2 units per second on the way up";
    // 67 frames by now. The 2 units up take 60 of them, so the lift has turned and come down
    // roughly 0.1, which is why the next height check asks for just 0.8.
    runSeconds(*game, 0.6);
    EXPECT_FALSE(m.moveUp) << "turned at the top";
    EXPECT_GT(o.position().y, 0.8f);
    float top = o.position().y;
    runSeconds(*game, 0.5);
    EXPECT_NEAR(top - o.position().y, 0.5f, 0.02f) << "1 unit per second on the way down";
    // About 1.4 s finishes the way down at 1 unit per second; the remaining 0.6 s falls within the
    // next climb, which lasts 1 s.
    runSeconds(*game, 2.0);
    EXPECT_TRUE(m.moveUp) << "and up again from the bottom";
}

TEST_F(Lift, WithoutUpSpeedOrTravelItNeverMoves) {
    // The cycle begins with the upward leg, so an up speed of 0 holds the lift in place even
    // though its down speed is 1.
    MovingSpeed& still = makeLift({0, 2, 0}, 0, 1);
    MovingSpeed& flat = makeLift({0, 0, 0}, 2, 2);
    runSeconds(*game, 1.0);
    EXPECT_EQ(still.gameObject().position(), Vec3(0, -1, 0));
    EXPECT_EQ(flat.gameObject().position(), Vec3(0, -1, 0));
}

TEST_F(Lift, KicksTheBallOnlyOnTheWayUp) {
    MovingSpeed& m = makeLift({0, 1, 0}, 2, 2);
    GameObject& ball = game->createObject("Ball");
    ball.setTag("Player");
    // Ball and pin are kept 5 units to either side of the lift, so the contacts made by hand below
    // are the ones that count.
    ball.setPosition({5, 0, 0});
    auto& rb = ball.addComponent<Rigidbody2D>();
    // Without gravity, a change in velocity can come from a kick alone.
    rb.setGravityScale(0);
    ball.addComponent<CircleCollider2D>();
    GameObject& pin = game->createObject("Pin");
    pin.setPosition({-5, 0, 0});
    auto& pinRb = pin.addComponent<Rigidbody2D>();
    pinRb.setGravityScale(0);
    pin.addComponent<CircleCollider2D>();
    auto contact = [&](GameObject& who) {
        Collision2D c;
        c.collider = who.getComponent<CircleCollider2D>();
        c.gameObject = &who;
        m.onCollisionEnter(c);
        // The force acts on the velocity during the physics step, so a frame has to pass before
        // the velocity is read.
        runFrames(*game, 1);
    };
    runFrames(*game, 2);
    ASSERT_TRUE(m.moveUp);
    contact(pin);
    EXPECT_EQ(pinRb.velocity(), Vec2{}) << "only the ball is kicked";
    contact(ball);
    // 600 N x 1/60 s on a mass of 1 gives 10.
    EXPECT_NEAR(rb.velocity().y, 10.0f, 0.01f) << "600 N along the lift's up axis for one step";
    // Clears the first kick's speed, so the final check would notice even a small second one.
    rb.setVelocity({});
    // The climb of 1 unit at 2 per second lasts 0.5 s and so does the descent; about 0.67 s after
    // the start the lift is on its way down.
    runSeconds(*game, 0.6);
    ASSERT_FALSE(m.moveUp);
    contact(ball);
    EXPECT_EQ(rb.velocity(), Vec2{}) << "no kick on the way down";
}

} // namespace
} // namespace pf::test
