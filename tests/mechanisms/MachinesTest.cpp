// Cannons, lasers and magnets.
#include <gtest/gtest.h>

#include "core/GameManagerNew.h"
#include "core/PlayerController1New.h"
#include "engine/anim/Animator.h"
#include "engine/audio/AudioSystem.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/physics/SpringJoint2D.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/SpriteRenderer.h"
#include "tests/TestGame.h"

namespace pf::test {
namespace {

// Runs the machines scene and checks how cannons, lasers and the magnet behave over counted
// frames. Timing is the main thing measured: tests stop just before and just after a moment when
// something is due, so the frame length of 1/60 s matters to nearly every number. The fixture
// loads the scene without running a frame, which leaves each test to decide when the objects
// start. Results are read from the manager's counters, the log, the played clips and the
// components' own state.
class Machines : public ::testing::Test {
  protected:
    void SetUp() override {
        game = makeGame(1, gameAssets());
        game->loadSceneFileNow(fixture("scenes/mech_machines.json"));
        gm = game->findComponentWithTag<GameManagerNew>("GameManager");
    }
    // Splits at the first slash only: "Magnet/Detection Zone/Sparks Left" looks up "Magnet" and
    // then hands "Detection Zone/Sparks Left" to findChild. Without a slash the whole text is the
    // object's name.
    GameObject& obj(const std::string& path) {
        auto slash = path.find('/');
        GameObject* o = game->find(path.substr(0, slash));
        if (o && slash != std::string::npos) o = o->findChild(path.substr(slash + 1));
        if (!o) throw std::runtime_error("no object " + path);
        return *o;
    }
    std::vector<GameObject*> ballsNear(float x) {
        std::vector<GameObject*> out;
        game->forEachObject([&](GameObject& o) {
            // The cannons stand 4 units apart, at 10, 14, 18 and 22, so bands of less than 2 to
            // either side never share a ball.
            if (o.name() == "Cannon Ball" && std::abs(o.position().x - x) < 2) out.push_back(&o);
        });
        return out;
    }
    GameObject& ball() {
        for (GameObject* o : game->findAllWithTag("Player"))
            if (o->getComponent<PlayerController1New>() && !o->pendingDestroy()) return *o;
        throw std::runtime_error("no ball");
    }
    void throwBall(Vec2 from, Vec2 velocity) {
        GameObject& b = ball();
        b.getComponent<SpringJoint2D>()->setEnabled(false);
        auto* rb = b.getComponent<Rigidbody2D>();
        rb->setPosition(from);
        rb->setVelocity(velocity);
        rb->setGravityScale(0);
    }
    int played(const std::string& clip) {
        auto p = game->audio().played();
        return static_cast<int>(std::count(p.begin(), p.end(), clip));
    }

    std::unique_ptr<Game> game;
    GameManagerNew* gm = nullptr;
};

struct CannonCase {
    const char* name;
    float x;
    const char* state;
    int direction; ///< sign of the first ball's x velocity
};

class CannonFlags : public Machines, public ::testing::WithParamInterface<CannonCase> {};

// With both flags set, the barrel plays the same state as the right-hand cannon while the ball
// flies left, because animation and shot test the flags in opposite order.
TEST_P(CannonFlags, TheAnimationAsksRightFirstTheShotAsksLeftFirst) {
    const CannonCase& k = GetParam();
    runFrames(*game, 18); // 0.3 s: the first shot is due just after
    EXPECT_EQ(obj(std::string(k.name) + "/Barrel").getComponent<Animator>()->currentStateName(), k.state);
    EXPECT_TRUE(ballsNear(k.x).empty()) << "nothing before the first interval";
    // 21 frames make 0.35 s, just past the first shot at 0.3 s.
    runFrames(*game, 3);
    auto first = ballsNear(k.x);
    ASSERT_EQ(first.size(), 1u);
    float vx = first[0]->getComponent<Rigidbody2D>()->velocity().x;
    if (k.direction == 0)
        EXPECT_FLOAT_EQ(vx, 0) << "dropped without a push";
    else
        EXPECT_NEAR(vx * static_cast<float>(k.direction), 1.0f, 0.1f) << "force 60 on 1 kg for one step";
    // 39 frames in all, or 0.65 s, which takes in the second shot at 0.6 s but not a third.
    runFrames(*game, 18);
    EXPECT_EQ(ballsNear(k.x).size(), 2u) << "and again every interval";
    // Four cannons times two shots.
    EXPECT_EQ(played("cannon"), 8) << "each of the four cannons is heard at each shot";
}

INSTANTIATE_TEST_SUITE_P(Table, CannonFlags,
                         ::testing::Values(CannonCase{"Cannon Both", 10, "CannonDown2Up", -1},
                                           CannonCase{"Cannon Left", 14, "CannonUp2Down", -1},
                                           CannonCase{"Cannon Right", 18, "CannonDown2Up", 1},
                                           CannonCase{"Cannon Neither", 22, "CannonIdle", 0}),
                         [](const auto& info) {
                             // Test names may not contain spaces, so they are removed from the
                             // object names that serve as case names.
                             std::string n = info.param.name;
                             std::erase(n, ' ');
                             return n;
                         });

TEST_F(Machines, ABlinkingLaserSwitchesAtItsStartAndThenEverySecond) {
    GameObject& beam = obj("Blinking Laser/Beam");
    // Its start runs in the first frame; the switches come 1.5 s and then every 1 s after that.
    struct Step {
        // Times since the scene began. Samples sit close to both sides of the switches at 1.5, 2.5
        // and 3.5 s: 1.49 still sees the beam on, 1.55 sees it off.
        double at;
        bool on;
    } steps[] = {{0.1, true},  {1.49, true}, {1.55, false}, {2.49, false},
                 {2.55, true}, {3.49, true}, {3.55, false}};
    double now = 0;
    for (auto [at, on] : steps) {
        // Runs just the difference, since the times in the table are absolute.
        runSeconds(*game, at - now);
        now = at;
        EXPECT_EQ(beam.activeSelf(), on) << "at " << at << " s";
    }
}

TEST_F(Machines, APinEnteringALiveBeamIsDestroyedAndCountedDown) {
    runFrames(*game, 2);
    ASSERT_EQ(gm->noOfPins, 2);
    Ref<GameObject> pin = &obj("Doomed Pin");
    // Gravity is turned on after the count of two has been checked, so the pin's fall into the
    // beam starts from a known state.
    pin->getComponent<Rigidbody2D>()->setGravityScale(1);
    runSeconds(*game, 1.0);
    EXPECT_FALSE(pin);
    EXPECT_EQ(gm->noOfPins, 1) << "a pin gone from play no longer stands in the way";
    EXPECT_EQ(played("laser"), 1);
}

TEST_F(Machines, TheBallIsSparedByTheBeamAndSpendsItself) {
    runFrames(*game, 2);
    throwBall({-1, 1.5f}, {5, 0});
    // Taken before the ball is spent; ball() would return the replacement afterwards.
    Ref<GameObject> b = &ball();
    runSeconds(*game, 0.5);
    EXPECT_TRUE(game->log().contains("Laser"));
    EXPECT_EQ(gm->noOfBalls, 2) << "spent at once by its own rule";
    EXPECT_EQ(played("laser"), 1) << "the beam is heard for the ball too";
    EXPECT_FALSE(b) << "replaced by the next ball, not destroyed by the beam";
    EXPECT_EQ(game->log().count("BallDestroyed"), 1);
}

TEST_F(Machines, TheMagnetLightsUpWhileTheBallIsNearAndLeavesItsSparksRunning) {
    runFrames(*game, 2);
    auto* sr = obj("Magnet").getComponent<SpriteRenderer>();
    auto* left = obj("Magnet/Detection Zone/Sparks Left").getComponent<ParticleSystem>();
    auto* right = obj("Magnet/Detection Zone/Sparks Right").getComponent<ParticleSystem>();
    EXPECT_FALSE(left->isPlaying()) << "stopped when the magnet starts";
    EXPECT_FALSE(right->isPlaying());
    throwBall({2, 0.3f}, {});
    runSeconds(*game, 0.3); // the second effect follows within 0.2 s
    EXPECT_EQ(sr->picture.name, "magnet_on");
    EXPECT_TRUE(left->isPlaying());
    EXPECT_TRUE(right->isPlaying());
    // The same ball is moved away again, which ends the detection. The picture changes back, while
    // nothing stops the particle systems.
    throwBall({-1, 3}, {});
    runFrames(*game, 2);
    EXPECT_EQ(sr->picture.name, "magnet_off");
    EXPECT_TRUE(left->isPlaying()) << "the sparks are left to run";
}

TEST_F(Machines, SeventyStepsOnTheMagnetSpendTheBall) {
    runFrames(*game, 2);
    throwBall({2, -0.62f}, {}); // on the magnet's top from the first step, held there by its pull
    int steps = 0;
    // The limit of 200 keeps the loop finite if the ball is never spent; the step count below then
    // fails.
    while (!game->log().contains("Magnet") && steps < 200) {
        runFrames(*game, 1); // one physics step a frame
        ++steps;
    }
    EXPECT_EQ(steps, 1 + 70) << "the step the contact begins, then 70 steps of touching";
    EXPECT_EQ(gm->noOfBalls, 2);
}

} // namespace
} // namespace pf::test
