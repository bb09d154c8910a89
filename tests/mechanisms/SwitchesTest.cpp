// Switch buttons and what they hold and release; flippers, delayed platforms and bouncers.
#include <functional>

#include <gtest/gtest.h>

#include "engine/anim/Animator.h"
#include "engine/audio/AudioSystem.h"
#include "engine/physics/AreaEffector2D.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/Collision2D.h"
#include "engine/physics/HingeJoint2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/SpriteRenderer.h"
#include "mechanisms/Bounce.h"
#include "mechanisms/Cannon.h"
#include "mechanisms/Flipper.h"
#include "mechanisms/TriangleRotator.h"
#include "tests/TestGame.h"

namespace pf::test {
namespace {

// The particles and the wind zone are looked up through the fan's children, while its Animator
// sits on the fan object itself.
ParticleSystem* fanParticles(GameObject* fan) {
    return fan->getComponentInChildren<ParticleSystem>();
}
AreaEffector2D* fanZone(GameObject* fan) {
    return fan->getComponentInChildren<AreaEffector2D>();
}

// The members are public because the checks in the table of presses are plain lambdas that get a
// SceneTest&, and they need the game and the lookups.
class SceneTest : public ::testing::Test {
public:
    void load(const std::string& scene) {
        game = makeGame(1, gameAssets());
        game->loadSceneFileNow(fixture("scenes/" + scene));
    }
    // Null when the lookup finds nothing, which includes objects that are hidden. Some tests use
    // that null as their check; the others dereference the result and need the object to be there.
    GameObject* obj(const std::string& name) { return game->find(name); }
    // Counts the entries with exactly this clip name in the list of what has been played since the
    // game was made.
    int played(const std::string& clip) {
        auto p = game->audio().played();
        return static_cast<int>(std::count(p.begin(), p.end(), clip));
    }
    int count(const std::string& name) {
        int n = 0;
        // Objects already marked for destruction are left out, although the walk may still visit
        // them.
        game->forEachObject([&](GameObject& o) { n += o.name() == name && !o.pendingDestroy(); });
        return n;
    }
    std::unique_ptr<Game> game;
};

class Switches : public SceneTest {
protected:
    void SetUp() override { load("mech_switches.json"); }
    // A switch shows that it was pressed by turning off its own box collider, so this asks for the
    // collider and not for the picture or the sound.
    bool pressed(const std::string& sw) { return !obj(sw)->getComponent<BoxCollider2D>()->enabled(); }
    /// Drops `who` onto the switch; runs frame by frame until it is pressed (or a second has passed),
    /// calling `inPressFrame` at the end of the frame of the press.
    bool dropOn(const std::string& sw, const std::string& who = "Dropper",
                const std::function<void()>& inPressFrame = {}) {
        auto* rb = obj(who)->getComponent<Rigidbody2D>();
        rb->setPosition(obj(sw)->position().xy() + Vec2{0, 0.45f});
        // The velocity is cleared because the same body may have moved before; the drop then
        // starts from rest, 0.45 above the switch.
        rb->setVelocity({});
        rb->setGravityScale(1);
        for (int i = 0; i < 60; ++i) {
            runFrames(*game, 1);
            if (pressed(sw)) {
                // Called before another frame runs, so it sees the game just as the press left it.
                // The default is an empty function, which tests as false and is skipped.
                if (inPressFrame) inPressFrame();
                return true;
            }
        }
        return false;
    }
};

TEST_F(Switches, EachHoldIsInPlaceBeforeItsTargetsFirstFrame) {
    runFrames(*game, 1);
    for (const char* name : {"Held Cannon", "Late Cannon"}) { // authored before and after its switch
        auto* cannon = obj(name)->getComponent<Cannon>();
        EXPECT_FALSE(cannon->enabled()) << name;
        // Being disabled now is not enough: a cannon that had started first and was held
        // afterwards could already have a shot scheduled. Hence the checks on `started` and on the
        // pending "Shoot" call.
        EXPECT_FALSE(cannon->started()) << name << " never began its cycle";
        EXPECT_FALSE(cannon->isInvoking("Shoot")) << name;
    }
    // The shelf's log lines would appear if it had been active even for a moment before it was
    // hidden.
    EXPECT_FALSE(game->log().contains("shelf awake")) << "hidden before it was ever active";
    EXPECT_FALSE(game->log().contains("shelf start"));
    EXPECT_FALSE(game->find("Hidden Shelf")) << "not found by lookups while hidden";
    EXPECT_FALSE(obj("Sliding Door")->getComponent<Animator>()->enabled());
    GameObject* fan = obj("Fan");
    EXPECT_FALSE(fanParticles(fan)->isPlaying());
    EXPECT_FALSE(fan->getComponent<Animator>()->enabled());
    EXPECT_FALSE(fanZone(fan)->enabled());
    // A full second is well beyond the cannon's interval, which the press test below places
    // between 0.25 and 0.35 s.
    runSeconds(*game, 1.0);
    EXPECT_EQ(count("Cannon Ball"), 0);
}

// A switch and what must be true of its target. `check` starts in the state left by the frame of
// the press and runs any further time itself.
struct Press {
    const char* name;
    const char* sw;
    std::function<void(SceneTest&)> check;
};

class SwitchPresses : public Switches, public ::testing::WithParamInterface<Press> {};

TEST_P(SwitchPresses, TheBallPressesTheSwitchAndItActsOnItsTarget) {
    const Press& k = GetParam();
    // Stops here if the ball never presses the switch, since the checks below would then only
    // report the consequences.
    ASSERT_TRUE(dropOn(k.sw));
    EXPECT_EQ(obj(k.sw)->getComponent<SpriteRenderer>()->picture.name, "switch_off");
    EXPECT_EQ(played("click"), 1);
    k.check(*this);
}

// The picture and the click are checked for every row by the shared test, so a row with an empty
// `check` still tests something.
INSTANTIATE_TEST_SUITE_P(
    Table, SwitchPresses,
    ::testing::Values(Press{"CannonStart", "Cannon Switch",
                            [](SceneTest& t) {
                                EXPECT_TRUE(t.obj("Held Cannon")->getComponent<Cannon>()->enabled());
                                // No ball at 0.25 s and one at 0.35 s: the interval starts to
                                // count at the press and not at the scene load, which by then is
                                // longer ago.
                                runSeconds(*t.game, 0.25);
                                EXPECT_EQ(t.count("Cannon Ball"), 0)
                                    << "the first ball comes an interval after the press";
                                runSeconds(*t.game, 0.1);
                                EXPECT_EQ(t.count("Cannon Ball"), 1);
                            }},
                      Press{"ObjAppear", "Appear Switch",
                            [](SceneTest& t) {
                                // The lookup finds the shelf without another frame, so it became
                                // active within the frame of the press. Its start comes a frame
                                // later.
                                ASSERT_NE(t.obj("Hidden Shelf"), nullptr);
                                runFrames(*t.game, 1);
                                EXPECT_TRUE(t.game->log().contains("shelf start"))
                                    << "its first frame comes after the press";
                            }},
                      Press{"AnimStartFromItsDefaultState", "Anim Switch",
                            [](SceneTest& t) {
                                auto* a = t.obj("Sliding Door")->getComponent<Animator>();
                                EXPECT_TRUE(a->enabled());
                                // The state is read at once and again after 1.5 s: the door starts
                                // from its default state and moves on to "Open" by itself.
                                EXPECT_EQ(a->currentStateName(), "MovingPlatform");
                                runSeconds(*t.game, 1.5);
                                EXPECT_EQ(a->currentStateName(), "Open");
                            }},
                      Press{"AnimStopLeavesTheRotator", "Stop Switch",
                            [](SceneTest& t) {
                                runFrames(*t.game, 1);
                                GameObject* door = t.obj("Turning Door");
                                // The Animator is gone from the door altogether, not just
                                // disabled, while the rotator on the same object must survive.
                                EXPECT_EQ(door->getComponent<Animator>(), nullptr);
                                ASSERT_NE(door->getComponent<TriangleRotator>(), nullptr);
                                float before = door->localEulerAngles().z;
                                runSeconds(*t.game, 0.5);
                                // 45 degrees in half a second is 90 degrees a second, with one
                                // degree allowed for frame timing.
                                EXPECT_NEAR(door->localEulerAngles().z - before, 45.0f, 1.0f)
                                    << "it keeps turning";
                            }},
                      Press{"FanStart", "Fan Switch",
                            [](SceneTest& t) {
                                GameObject* fan = t.obj("Fan");
                                // Particles, animation and wind zone are three separate parts, and
                                // the switch has to start all of them.
                                EXPECT_TRUE(fanParticles(fan)->isPlaying());
                                EXPECT_TRUE(fan->getComponent<Animator>()->enabled());
                                EXPECT_TRUE(fanZone(fan)->enabled());
                            }},
                      Press{"FanStop", "Fan Stop Switch",
                            [](SceneTest& t) {
                                GameObject* fan = t.obj("Running Fan");
                                EXPECT_FALSE(fanParticles(fan)->isPlaying());
                                EXPECT_FALSE(fan->getComponent<Animator>()->enabled());
                                EXPECT_FALSE(fanZone(fan)->enabled());
                            }},
                      Press{"NoFlagStillClicks", "Plain Switch", [](SceneTest&) {}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Switches, ADisappearingTargetGoesInTheFrameOfThePress) {
    bool goneAtOnce = false;
    // The wall is looked up inside the callback, so it must be out of reach of lookups in the very
    // frame of the press.
    ASSERT_TRUE(dropOn("Vanish Switch", "Dropper", [&] { goneAtOnce = obj("Wall") == nullptr; }));
    EXPECT_TRUE(goneAtOnce);
}

TEST_F(Switches, OnlyTheBallPressesAndOnlyOnce) {
    // `dropOn` gives false only after its 60 frames are used up, so the body had a whole second to
    // press the switch.
    EXPECT_FALSE(dropOn("Plain Switch", "Pin Dropper")) << "an untagged body lands on it and nothing happens";
    EXPECT_EQ(obj("Plain Switch")->getComponent<SpriteRenderer>()->picture.name, "switch_on");
    EXPECT_EQ(played("click"), 0);
    // Moved out of the way, so that it does not lie between the ball and the switch in the second
    // drop.
    obj("Pin Dropper")->getComponent<Rigidbody2D>()->setPosition({-5, -3});
    ASSERT_TRUE(dropOn("Plain Switch"));
    runSeconds(*game, 1.0); // the ball falls through the hollow switch
    // The pressed switch has no collider any more, so the ball ends more than one unit below it.
    // The click count must still be one after that pass.
    EXPECT_LT(obj("Dropper")->position().y, obj("Plain Switch")->position().y - 1);
    EXPECT_EQ(played("click"), 1);
}

TEST_F(Switches, AnAnimatorSwitchedOnBeforeThePressIsToldToPlayInstead) {
    // The switch puts its hold on the Animator by the end of the first frame. Enabling it before
    // that could be undone by the hold.
    runFrames(*game, 1);
    auto* a = obj("Sliding Door")->getComponent<Animator>();
    a->setEnabled(true);
    runSeconds(*game, 1.5);
    // The animation must have left its first state before the press, or the check at the end would
    // prove nothing.
    ASSERT_EQ(a->currentStateName(), "Open");
    ASSERT_TRUE(dropOn("Anim Switch"));
    // Enabling an Animator that is already on would change nothing, so the return from "Open" to
    // "MovingPlatform" shows that it was told to play again.
    EXPECT_EQ(a->currentStateName(), "MovingPlatform");
}

// Two frames run before each test, so the delays measured here are already about 0.03 s old when
// the test body starts.
class Parts : public SceneTest {
protected:
    void SetUp() override {
        load("mech_parts.json");
        runFrames(*game, 2);
    }
    void tap(Vec2 world) { tapWorld(*game, world); }
};

TEST_F(Parts, EveryTapOnAFlipperPushesAgain) {
    // The tap lands on the pad but the push goes to the paddle, its sibling under the flipper.
    GameObject* pad = game->find("Flipper")->findChild("Tap Pad");
    GameObject* paddle = game->find("Flipper")->findChild("Paddle");
    // Free of its hinge and of gravity, the paddle keeps every push it gets.
    paddle->getComponent<HingeJoint2D>()->setEnabled(false);
    auto* rb = paddle->getComponent<Rigidbody2D>();
    rb->setGravityScale(0);
    rb->setVelocity({});
    // Each push adds 900 / 0.5 / 60 = 30 to the speed, so three taps give 30, 60 and 90.
    pad->getComponent<Flipper>()->power = 900; // three pushes stay below the world's speed limit
    std::vector<float> speeds;
    for (int i = 0; i < 3; ++i) {
        tap(pad->position().xy());
        // Read straight after each tap, so a tap that did nothing shows at its own place in the
        // list and not just in the final speed.
        speeds.push_back(rb->velocity().y);
    }
    EXPECT_EQ(played("flip"), 3);
    for (int i = 0; i < 3; ++i)
        EXPECT_NEAR(speeds[i], 30.0f * (i + 1), 0.5f) << "900 N on 0.5 kg for one step, tap " << i;
}

TEST_F(Parts, ADelayedPlatformStartsMovingAfterItsDelayOnly) {
    auto* a = game->find("Delayed Platform")->getComponent<Animator>();
    // With the two frames of the setup the platform is still idle at about 0.93 s and is moving at
    // about 1.08 s.
    runSeconds(*game, 0.9);
    EXPECT_EQ(a->currentStateName(), "Idle");
    runSeconds(*game, 0.15);
    EXPECT_EQ(a->currentStateName(), "MovingPlatform");
}

TEST_F(Parts, ABouncerPushesTheBallAwayFromItsCentre) {
    GameObject* bumper = game->find("Ball Bouncer");
    auto* rb = game->find("Ball")->getComponent<Rigidbody2D>();
    rb->setGravityScale(1);
    // The sound marks the hit. The loop ends in that frame, or after a second if the ball never
    // arrives, and the ASSERT below catches that.
    for (int i = 0; i < 60 && played("bounce") == 0; ++i)
        runFrames(*game, 1);
    ASSERT_EQ(played("bounce"), 1);
    runFrames(*game, 1); // the push lands in the next step
    Vec2 away = (game->find("Ball")->position() - bumper->position()).xy().normalized();
    Vec2 v = rb->velocity();
    // 2500 / 4 / 60 is about 10.4, so 8 leaves room for the speed the ball had when it arrived.
    EXPECT_GT(v.magnitude(), 8.0f) << "2500 N on 4 kg for one step";
    // For two unit vectors, a dot product above 0.9 means that they are less than about 26 degrees
    // apart.
    EXPECT_GT(dot(v.normalized(), away), 0.9f);
    EXPECT_EQ(bumper->getComponent<Animator>()->currentStateName(), "BounceObj");
}

TEST_F(Parts, ABouncerPlaysForAnythingButPushesOnlyTheBall) {
    GameObject* bumper = game->find("Pin Bouncer");
    auto* rb = game->find("Block")->getComponent<Rigidbody2D>();
    rb->setGravityScale(1);
    auto* a = bumper->getComponent<Animator>();
    // The animation marks the hit here, because the bounce sound is not played for a body that is
    // not the ball.
    for (int i = 0; i < 60 && a->currentStateName() != "BounceObj"; ++i)
        runFrames(*game, 1);
    EXPECT_EQ(a->currentStateName(), "BounceObj");
    // A push takes effect in the step after the hit, so the speed is read only when one would have
    // shown.
    runFrames(*game, 2);
    EXPECT_LT(rb->velocity().magnitude(), 4.0f) << "only its own rebound";
    EXPECT_EQ(played("bounce"), 0);
}

TEST_F(Parts, ABallExactlyOnTheBouncersCentreGetsNoPush) {
    GameObject* bumper = game->find("Ball Bouncer");
    GameObject* ball = game->find("Ball");
    // With its collider on, the ball would be pushed out of the bumper by the physics and could
    // not stay on the centre.
    ball->getComponent<CircleCollider2D>()->setEnabled(false);
    auto* rb = ball->getComponent<Rigidbody2D>();
    rb->setPosition(bumper->position().xy());
    runFrames(*game, 1);
    // The disabled collider makes no contacts, so the hit is passed to the bouncer by hand.
    Collision2D c;
    c.collider = ball->getComponent<CircleCollider2D>();
    c.gameObject = ball;
    bumper->getComponent<Bounce>()->onCollisionEnter(c);
    runFrames(*game, 1);
    // From centre to centre the distance is zero and there is no direction to push in. The
    // velocity must be exactly zero, while the sound still plays.
    EXPECT_EQ(rb->velocity(), Vec2{});
    EXPECT_EQ(played("bounce"), 1);
}

} // namespace
} // namespace pf::test
