// The bonus scenes: reached from the main menu, rings the thrown ball flies through, the turns of a
// throw or kick scene, and the way back.
#include <gtest/gtest.h>

#include "app/Startup.h"
#include "core/GameManagerNew.h"
#include "core/Pins.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/physics/Rigidbody3D.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/UIText.h"
#include "launchers/Hoop.h"
#include "launchers/PlayerController2.h"
#include "launchers/Trajectory.h"
#include "tests/launchers/LauncherTestSupport.h"

namespace pf::test {
namespace {

// Plays the bonus scenes in a running Game and reads the outcome from the active scene, the object
// tree, the ball count and the log. sceneGame builds the game, starts it in the named scene and
// turns every error the game reports into a test failure, so a scene that merely complains fails
// too. The menu tests go from there through objectAt and click, while the throw and kick tests use
// the pointer helpers and then let game time pass before they read GameManagerNew. Hoop's path
// test is also checked on its own, with plain points and no game.
std::unique_ptr<Game> sceneGame(const std::string& scene) {
    auto g = makeGame(1, gameAssets());
    g->setErrorSink([](const std::string& m) { ADD_FAILURE() << m; });
    startGame(*g, scene);
    runFrames(*g, 2);
    return g;
}

/// The object at "Root/child/path" (a root object by name, then its descendants by name).
GameObject* objectAt(Game& g, const std::string& path) {
    // Without a slash, find gives npos, so substr(0, npos) is the whole path and the root itself
    // is returned. "HUD/Win Panel/Card/Next" splits at the first slash into the root "HUD" and the
    // descendant path "Win Panel/Card/Next". The first root with a matching name decides the
    // result, even if it has no such descendant.
    const size_t slash = path.find('/');
    for (GameObject* r : g.roots())
        if (r->name() == path.substr(0, slash))
            return slash == std::string::npos ? r : r->findChild(path.substr(slash + 1));
    return nullptr;
}

// Runs the button's "Click" operation directly, found by type name, so no pointer position is
// involved. A failed ASSERT returns from this helper only, and the calling test carries on. The
// closing frame gives the game a chance to act on the click before the caller looks.
void click(Game& g, const std::string& path) {
    GameObject* o = objectAt(g, path);
    ASSERT_NE(o, nullptr) << path;
    Component* button = nullptr;
    for (auto& c : o->components())
        if (c->typeInfo() && c->typeInfo()->name == "UIButton") button = c.get();
    ASSERT_NE(button, nullptr) << path;
    ASSERT_TRUE(g.callOperation(*button, "Click"));
    runFrames(g, 1);
}

struct Way {
    const char* from;
    const char* button; ///< "" for the back key
    const char* to;
};

class BonusWays : public ::testing::TestWithParam<Way> {};

TEST_P(BonusWays, LeadWhereAPlayerExpects) {
    const Way& w = GetParam();
    auto g = sceneGame(w.from);
    // Tests the first character: an empty string is the back key case, anything else is a button
    // path.
    if (*w.button) {
        // The result panels' buttons are there once a panel shows.
        for (const char* panel : {"Win Panel", "Lose Panel"})
            if (std::string(w.button).find(panel) != std::string::npos)
                objectAt(*g, std::string("HUD/") + panel)->setActive(true);
        // The pause panel is opened through its own button, unlike the result panels above, which
        // are switched on by hand because nothing has been won or lost here.
        if (std::string(w.button).find("Pause Panel") != std::string::npos)
            click(*g, "HUD/Top Bar/Pause Button");
        click(*g, w.button);
    } else {
        g->input().beginFrame();
        // The key goes down before exactly one frame and comes up after it, and one more frame
        // runs before the active scene is read.
        g->input().keyDown(Key::Escape);
        g->frame(1 / 60.0f);
        g->input().keyUp(Key::Escape);
        runFrames(*g, 1);
    }
    EXPECT_EQ(g->activeSceneName(), w.to);
}

INSTANTIATE_TEST_SUITE_P(Screens, BonusWays,
                         ::testing::Values(Way{"MainMenu", "Menu Canvas/Bonus Button", "Bonus"},
                                           Way{"Bonus", "Bonus Canvas/Throw 1 Button", "Throw 1"},
                                           Way{"Bonus", "Bonus Canvas/Throw 2 Button", "Throw 2"},
                                           Way{"Bonus", "Bonus Canvas/Kick 1 Button", "Kick 1"},
                                           Way{"Bonus", "Bonus Canvas/Kick 2 Button", "Kick 2"},
                                           Way{"Bonus", "Bonus Canvas/Back Button", "MainMenu"},
                                           Way{"Bonus", "", "MainMenu"}, Way{"Throw 1", "", "Bonus"},
                                           Way{"Throw 1", "HUD/Pause/Pause Panel/Card/Levels", "Bonus"},
                                           Way{"Throw 1", "HUD/Win Panel/Card/Next", "Throw 2"},
                                           Way{"Kick 1", "HUD/Lose Panel/Card/Skip", "Kick 2"},
                                           Way{"Kick 2", "HUD/Win Panel/Card/Next", "Bonus"}),
                         [](const auto& info) {
                             // GoogleTest accepts only letters, digits and underscores in these
                             // names and needs each to be unique, hence scene plus button.
                             // Way{"Throw 1", "", "Bonus"} becomes "Throw_1_BackKey".
                             std::string n = std::string(info.param.from) + "_" +
                                             (*info.param.button ? info.param.button : "BackKey");
                             // The cast matters because isalnum is undefined for negative char
                             // values.
                             for (char& c : n)
                                 if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
                             return n;
                         });

TEST(BonusScenes, TheHudIsLabelledWithTheScenesTitle) {
    auto g = sceneGame("Kick 2");
    EXPECT_EQ(g->find("HUD")->findChild("Top Bar/Level Label")->getComponent<UIText>()->text, "Kick 2");
}

struct PassCase {
    const char* name;
    Vec2 a, b;
    bool passes;
};

class HoopPath : public ::testing::TestWithParam<PassCase> {};

// The ring is centred on the origin with radius 0.35, and a and b are the ends of one step of the
// ball.
TEST_P(HoopPath, CountsAPathThatComesWithinTheRadiusOfTheCentre) {
    const PassCase& k = GetParam();
    EXPECT_EQ(Hoop::passesWithin(k.a, k.b, {0, 0}, 0.35f), k.passes);
}

// The nearest distances to the centre are 0.1, 0.4, 0.3, 0.4 and about 0.28. StopsShort heads
// straight for the centre but ends 0.4 away, so the segment counts and not the endless line
// through it. StandingInside has no length at all and must still be answered.
INSTANTIATE_TEST_SUITE_P(Paths, HoopPath,
                         ::testing::Values(PassCase{"StraightThrough", {-2, 0.1f}, {2, 0.1f}, true},
                                           PassCase{"Beside", {-2, 0.4f}, {2, 0.4f}, false},
                                           PassCase{"EndsInside", {-2, 0}, {-0.3f, 0}, true},
                                           PassCase{"StopsShort", {-2, 0}, {-0.4f, 0}, false},
                                           PassCase{"StandingInside", {0.2f, 0.2f}, {0.2f, 0.2f}, true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(BonusScenes, AFastThrowThroughARingBetweenTwoFramesStillCounts) {
    auto g = makeGame(1, gameAssets());
    g->loadSceneFileNow(fixture("scenes/hoop.json"));
    runFrames(*g, 1);
    auto* ball = g->find("Ball")->getComponent<Rigidbody3D>();
    ball->setVelocity({90, 0, 0}); // 1.5 units a frame: from one side of the ring to the other
    runFrames(*g, 5);
    EXPECT_TRUE(g->find("Ring")->getComponent<Pins>()->dead);
    EXPECT_FALSE(g->find("Far Ring")->getComponent<Pins>()->dead) << "0.7 units off its path";
    auto* gm = g->findComponentWithTag<GameManagerNew>("GameManager");
    EXPECT_EQ(gm->noOfPins, 1);
}

TEST(BonusScenes, AThrowThatLeavesTheScreenCostsABallAndBringsAFreshLauncher) {
    auto g = sceneGame("Throw 1");
    auto* gm = g->findComponentWithTag<GameManagerNew>("GameManager");
    for (int throwNo = 1; throwNo <= 3; ++throwNo) {
        // Looked up afresh on each pass, since the previous launcher is destroyed and replaced
        // after its throw.
        auto* t = g->findObjectOfType<Trajectory>();
        ASSERT_NE(t, nullptr);
        EXPECT_FALSE(t->isBallThrown) << "throw " << throwNo;
        Vec2 at = t->gameObject().position().xy();
        pressAt(*g, at); // on the ball: it just drops
        releasePointer(*g);
        ASSERT_TRUE(t->isBallThrown);
        // A Ref reads as null once its object is destroyed, while t would dangle. That is why the
        // dots are also copied out before time runs on.
        Ref<GameObject> old = &t->gameObject();
        std::vector<Ref<GameObject>> dots = t->trajectoryPoints;
        runSeconds(*g, 1.5);
        EXPECT_EQ(gm->noOfBalls, 3 - throwNo);
        if (throwNo < 3) {
            EXPECT_EQ(old.get(), nullptr) << "the spent launcher is gone";
            EXPECT_NEAR(dots[0]->getComponent<SpriteRenderer>()->color.a, 0.3f, 1e-6f)
                << "its dots stay, faded";
        }
    }
    // The third throw brings no replacement, so the Trajectory found here is still the spent one.
    EXPECT_EQ(g->findObjectOfType<Trajectory>()->isBallThrown, true) << "no launcher after the last throw";
    runSeconds(*g, 3);
    EXPECT_TRUE(g->log().contains("GameOver"));
}

// Plays turns in a real kick scene. The spot is noted before any kick, as the place the ball has
// to come back to.
class KickTurnsTest : public ::testing::Test {
  protected:
    void SetUp() override {
        g = sceneGame("Kick 1");
        gm = g->findComponentWithTag<GameManagerNew>("GameManager");
        ball = g->find("Ball");
        spot = ball->position().xy();
    }
    void swipe(Vec2 from, Vec2 to) {
        pressAt(*g, from);
        dragTo(*g, to, 12);
        releasePointer(*g);
        runFrames(*g, 2);
    }
    std::unique_ptr<Game> g;
    GameManagerNew* gm = nullptr;
    GameObject* ball = nullptr;
    Vec2 spot;
};

// The count is read twice to pin down when the ball is charged: still 3 just after the kick, 2
// once the ball has come to rest. The extra second at the end would show any push left over from
// the old kick.
TEST_F(KickTurnsTest, AKickCostsABallOnceTheBallRestsAndTheBallComesBackToItsSpot) {
    swipe(spot, spot + Vec2(-1.5f, 0)); // into the touchline, where it stops
    EXPECT_EQ(gm->noOfBalls, 3) << "the ball in play counts";
    runSeconds(*g, 4);
    EXPECT_EQ(gm->noOfBalls, 2);
    EXPECT_LT(distance(ball->position().xy(), spot), 0.05f);
    auto* pc = ball->getComponent<PlayerController2>();
    EXPECT_EQ(pc->direction, Vec2{}) << "no push until the next kick";
    runSeconds(*g, 1);
    EXPECT_LT(distance(ball->position().xy(), spot), 0.05f);
}

TEST_F(KickTurnsTest, ATapIsNoKickButASecondSwipeWhileRollingIs) {
    pressAt(*g, {1, 1});
    releasePointer(*g);
    runSeconds(*g, 2);
    EXPECT_EQ(gm->noOfBalls, 3) << "a tap costs nothing";
    swipe(spot, spot + Vec2(-1.5f, 0.4f));
    runSeconds(*g, 0.3);
    swipe({1, -1}, {-0.5f, -0.6f});
    // Two kicks were made but only one ball is gone: the second swipe closes the first turn, and
    // its own ball is still in play.
    EXPECT_EQ(gm->noOfBalls, 2) << "the first kick is over";
}

} // namespace
} // namespace pf::test
