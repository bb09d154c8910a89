// The flip mode's menus: the way in from the main menu and back, the menu ball, the level balls with their
// locks, the camera's travel to the highest open group and the page buttons.
#include <gtest/gtest.h>

#include "core/Vocabulary.h"
#include "engine/Camera.h"
#include "engine/anim/Animator.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/TextMesh.h"
#include "engine/ui/UIButton.h"
#include "flip/ButtonManager.h"
#include "flip/LevelSelection.h"
#include "flip/LockedLevels.h"
#include "flip/MainMenuScript.h"
#include "flip/SceneLink.h"
#include "tests/flip/FlipGame.h"
#include "tests/flow/FlowGame.h"

namespace pf::test {
namespace {

// Walks through the flip mode's menus in the shipped scenes and in a small menu fixture. Saved
// \"Level n\" settings decide which level balls are open and how far the camera travels at the
// start, so tests that need them write them before starting the scene. Taps begin a scene load
// that is held back until the smoke has covered the screen, and those tests therefore sample the
// smoke's state and the active scene at set times. The remaining tests cover page moves counted in
// frames, the back key, and the buttons that lead into the flip mode from the other menus.
Vec3 camera(Game& g) {
    return g.mainCamera()->gameObject().position();
}

/// The ball of the level menu's holder named `level`.
GameObject& levelBall(Game& g, const std::string& level) {
    GameObject* holder = g.find(level);
    // The ball is the holder's first child. Throwing ends the test with the level's name instead
    // of going on with a null pointer.
    if (!holder || !holder->child(0)) throw std::runtime_error("no level ball " + level);
    return *holder->child(0);
}

// Open means four things at once: the collider takes taps, the body can fall, the label shows and
// the lock mark, the ball's second child, is off. A false result only says that at least one of
// them fails, so tests that care about the lock check it separately.
bool looksOpen(GameObject& ball) {
    return ball.getComponent<CircleCollider2D>()->enabled() &&
           !ball.getComponent<Rigidbody2D>()->isKinematic() &&
           ball.getComponentInChildren<TextMesh>(true)->enabled() && !ball.child(1)->activeSelf();
}

// Needs an object tagged as the smoke with an animator at or below it; there is no check for a
// scene without one.
std::string smokeState(Game& g) {
    return g.findWithTag(vocab::kSmoky)->getComponentInChildren<Animator>(true)->currentStateName();
}

TEST(LevelMenu, AFreshInstallOpensOnlyTheFirstLevelAndStaysOnTheFirstPage) {
    FlowGame g("LevelMenu");
    runFrames(*g, 2);
    EXPECT_EQ(g->settings().getInt("Level 1"), 1) << "saved by the balls before the first lock was read";
    EXPECT_TRUE(looksOpen(levelBall(*g, "1")));
    // The samples are the level right after the open one, both sides of the boundary between the
    // first two groups of ten, and the last level.
    for (const char* locked : {"2", "10", "11", "60"}) {
        GameObject& b = levelBall(*g, locked);
        EXPECT_FALSE(looksOpen(b)) << locked;
        EXPECT_TRUE(b.child(1)->activeSelf()) << "a lock mark on " << locked;
        EXPECT_EQ(b.getComponent<SpriteRenderer>()->color, (Color{0.6f, 0.6f, 0.6f, 0.8f}));
        // The holder's second child is the hands, beside the ball, and has a grey of its own.
        EXPECT_EQ(b.parent()->child(1)->getComponent<SpriteRenderer>()->color,
                  (Color{0.7f, 0.7f, 0.7f, 0.9f}))
            << "grey hands";
        EXPECT_EQ(g->settings().getInt(std::string("Level ") + locked), 0);
    }
    EXPECT_EQ(levelBall(*g, "7").getComponentInChildren<TextMesh>(true)->text, "7")
        << "labelled with its holder's name";
    EXPECT_EQ(camera(*g).x, 0);
    EXPECT_FALSE(g->findObjectOfType<LevelSelection>()->moving);
}

TEST(LevelMenu, APassedLevelOpensTheNextBall) {
    auto game = makeGame(1, gameAssets());
    game->setErrorSink([](const std::string&) {});
    // Written before the scene starts, so the balls find these values when they first look. Level
    // 4 has none and must stay locked.
    for (const char* k : {"Level 1", "Level 2", "Level 3"})
        game->settings().setInt(k, 1);
    startGame(*game, "LevelMenu");
    runFrames(*game, 1);
    EXPECT_TRUE(looksOpen(levelBall(*game, "3")));
    EXPECT_FALSE(looksOpen(levelBall(*game, "4")));
}

// The settings saved as open before the start, and the x at which the camera should come to rest.
struct TravelCase {
    const char* name;
    std::vector<const char*> open;
    float x;
};

class MenuTravel : public ::testing::TestWithParam<TravelCase> {};

TEST_P(MenuTravel, TheCameraGoesToTheHighestGroupWhoseFirstLevelIsOpen) {
    const TravelCase& k = GetParam();
    auto game = makeGame(1, gameAssets());
    for (const char* key : k.open)
        game->settings().setInt(key, 1);
    startGameFromFile(*game, fixture("scenes/flip_menu.json"));
    // The level balls share the work of moving the camera, so the travel is over only when none of
    // them is still moving.
    auto moving = [&] {
        for (LevelSelection* s : game->findObjectsOfType<LevelSelection>())
            if (s->moving) return true;
        return false;
    };
    int frames = 0;
    // The first two frames run regardless, because a ball may not have begun moving yet. The
    // longest trip, 28.125 at 0.16 a frame, takes about 176 frames, well below the limit of 600.
    for (; frames < 600 && (frames < 2 || moving()); ++frames)
        runFrames(*game, 1);
    EXPECT_EQ(camera(*game), (Vec3{k.x, 0, -10}));
    EXPECT_FALSE(moving()) << "every ball stops within a frame of the arrival";
    // Eight level balls each move the camera 0.02 a frame.
    EXPECT_NEAR(frames, k.x / (8 * 0.02f), 3);
}

// Pages are 5.625 apart, so level 11 lies at 5.625, level 41 at 4 x 5.625 = 22.5 and level 51 at
// 28.125. The third case shows that the highest open group wins over level 21, and the last that
// the groups below it need not be open.
INSTANTIATE_TEST_SUITE_P(
    Table, MenuTravel,
    ::testing::Values(TravelCase{"FreshInstall", {}, 0}, TravelCase{"Eleven", {"Level 11"}, 5.625f},
                      TravelCase{"TwentyOneAndFiftyOne", {"Level 21", "Level 51"}, 28.125f},
                      TravelCase{"FortyOneOnly", {"Level 41"}, 22.5f}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(LevelMenu, ABallWhoseHolderIsNoNumberStaysGreyWithoutALock) {
    FlipGame g("flip_menu");
    GameObject& b = levelBall(*g, "Bonus");
    // A holder name that is not a number gives an empty level name. Such a ball cannot be tapped,
    // yet it shows no lock and has a different grey from a locked one.
    EXPECT_TRUE(b.getComponent<LockedLevels>()->levelName.empty());
    EXPECT_FALSE(b.getComponent<CircleCollider2D>()->enabled());
    EXPECT_FALSE(b.child(1)->activeSelf());
    EXPECT_EQ(b.getComponent<SpriteRenderer>()->color, (Color{0.7f, 0.7f, 0.7f, 0.7f}));
}

TEST(LevelMenu, ALockedBallCannotBeTappedAnOpenOneDropsAndLoadsItsLevelBehindTheSmoke) {
    FlowGame g("LevelMenu");
    runFrames(*g, 2);
    GameObject& locked = levelBall(*g, "2");
    tapWorld(*g, locked.position().xy());
    // The locked ball's collider is off, so the tap finds nothing to hit.
    EXPECT_FALSE(locked.getComponent<LevelSelection>()->balltapped);
    GameObject& open = levelBall(*g, "1");
    // Taken before the tap, because the ball starts to fall afterwards and the drop is measured
    // from here.
    Vec3 rest = open.position();
    tapWorld(*g, open.position().xy());
    auto& s = *open.getComponent<LevelSelection>();
    EXPECT_TRUE(s.balltapped);
    EXPECT_FALSE(open.getComponent<CircleCollider2D>()->enabled()) << "it cannot be tapped twice";
    // The load begins with the tap itself, long before the scene changes; it must exist before its
    // scene name can be read.
    ASSERT_TRUE(s.async);
    EXPECT_EQ(s.async->sceneName, "Level 1");
    // The timeline after the tap: at 0.9 s the ball has dropped and faded but the smoke is still
    // clear, at 1.1 s the smoke is closing over the old menu, and by 1.8 s the level is active.
    runSeconds(*g, 0.9);
    EXPECT_LT(open.position().y, rest.y - 0.5f) << "out of its hands";
    EXPECT_LT(open.getComponent<SpriteRenderer>()->color.a, 0.3f);
    EXPECT_EQ(smokeState(*g), "SmokeClear");
    runSeconds(*g, 0.2);
    EXPECT_EQ(smokeState(*g), "SmokeIn");
    EXPECT_EQ(g->activeSceneName(), "LevelMenu");
    runSeconds(*g, 0.7);
    EXPECT_EQ(g->activeSceneName(), "Level 1");
    runFrames(*g, 2);
    EXPECT_EQ(smokeState(*g), "SmokeOut") << "the smoke clears over the level";
}

// Starts with no saved levels, so the camera rests on the first page. The three frames let the
// opening travel check finish, since page presses are ignored while it runs.
class Pages : public ::testing::Test {
  protected:
    void SetUp() override { runFrames(*g, 3); }
    ButtonManager& buttons() { return *g->findObjectOfType<ButtonManager>(); }
    FlipGame g{"flip_menu"};
};

TEST_F(Pages, APageMoveTakesTwelveFramesAndTheLastPageIsTheSixth) {
    buttons().btnLeft();
    // As many frames as a real move takes, so a camera that wrongly set off to the left would be
    // seen.
    runFrames(*g, 12);
    EXPECT_EQ(camera(*g).x, 0) << "nothing left of the first page";
    EXPECT_EQ(g.played("whoosh"), 0);
    buttons().btnRight();
    // One frame short of a full move: the camera must still be on its way here and land exactly on
    // the page with the next frame.
    runFrames(*g, 11);
    EXPECT_LT(camera(*g).x, 5.625f);
    runFrames(*g, 1);
    EXPECT_EQ(camera(*g).x, 5.625f);
    EXPECT_EQ(g.played("whoosh"), 1);
    // Puts the camera directly on the fifth page, 4 x 5.625, so that a single press reaches the
    // last one.
    g->mainCamera()->gameObject().setPosition({22.5f, 0, -10});
    buttons().btnRight();
    runFrames(*g, 12);
    EXPECT_EQ(camera(*g).x, 28.125f);
    buttons().btnRight();
    runFrames(*g, 12);
    EXPECT_EQ(camera(*g).x, 28.125f) << "no page right of 28.125";
    buttons().btnLeft();
    runFrames(*g, 12);
    EXPECT_EQ(camera(*g).x, 22.5f);
}

TEST_F(Pages, APressDuringAPageMoveDoesNothing) {
    buttons().btnRight();
    runFrames(*g, 3);
    // Only three of the twelve frames have run. Had either press been taken or queued, the camera
    // would not end on 5.625 with a single sound.
    buttons().btnRight();
    buttons().btnLeft();
    runFrames(*g, 20);
    EXPECT_EQ(camera(*g).x, 5.625f);
    EXPECT_EQ(g.played("whoosh"), 1);
}

TEST(MenuPages, APressWhileTheCameraTravelsToTheSavedGroupDoesNothing) {
    auto game = makeGame(1, gameAssets());
    game->settings().setInt("Level 51", 1);
    startGameFromFile(*game, fixture("scenes/flip_menu.json"));
    // Five frames at 0.16 cover only 0.8 of the 28.125 units, so the travel is still under way
    // when the button is pressed.
    runFrames(*game, 5);
    ASSERT_TRUE(game->findObjectOfType<LevelSelection>()->moving);
    game->findObjectOfType<ButtonManager>()->btnRight();
    // The flag staying true shows that the press started no page move.
    EXPECT_TRUE(game->findObjectOfType<ButtonManager>()->reachedR);
}

TEST(FlipMainMenu, TheHandsFadeInAndTheBallDropsIntoTheGoalThenTheLevelMenuFollowsTheSmoke) {
    FlowGame g("FlipMenu");
    runFrames(*g, 1);
    auto& menu = *g->findObjectOfType<MainMenuScript>();
    float first = menu.alpha;
    runFrames(*g, 30);
    EXPECT_GT(menu.alpha, first);
    // Each frame closes 5 percent of the gap to full opacity. After 1 + 30 frames that gives 1 -
    // 0.95^31, about 0.8; one frame more or less changes it by about 0.01, which the tolerance
    // covers.
    EXPECT_NEAR(menu.alpha, 1 - std::pow(0.95f, 31.0f), 0.02f);
    EXPECT_EQ(menu.hand[0]->getComponent<SpriteRenderer>()->color.a, menu.alpha);
    ASSERT_TRUE(menu.Masync);
    // The next scene is already being loaded, but it may not take over until the ball has reached
    // the goal and the smoke has closed.
    EXPECT_FALSE(menu.Masync->allowSceneActivation) << "the level menu waits behind";
    // The menu script sits on the ball itself, so its own object is what has to be tapped.
    GameObject& ball = menu.gameObject();
    tapWorld(*g, ball.position().xy());
    EXPECT_TRUE(menu.balltapped);
    int frames = 0;
    // The limit ends the wait if the ball misses the goal, and the check after the loop then
    // fails.
    while (smokeState(*g) != "SmokeIn" && frames < 240) {
        runFrames(*g, 1);
        ++frames;
    }
    EXPECT_EQ(smokeState(*g), "SmokeIn") << "the ball reached the goal";
    EXPECT_EQ(g->activeSceneName(), "FlipMenu");
    runSeconds(*g, 0.7);
    EXPECT_EQ(g->activeSceneName(), vocab::kLevelMenuScene);
}

// Chooses what gets tapped: the menu ball or the play object.
struct SpeedCase {
    const char* name;
    bool onBall;
};

class MenuAtOtherSpeeds : public ::testing::TestWithParam<SpeedCase> {};

TEST_P(MenuAtOtherSpeeds, NothingAnswersWhileTheGameSpeedIsNotOne) {
    FlowGame g("FlipMenu");
    runFrames(*g, 2);
    g->setTimeScale(0.5f);
    Vec2 at = GetParam().onBall ? g->findObjectOfType<MainMenuScript>()->gameObject().position().xy()
                                : g->find("btnPlay")->position().xy();
    tapWorld(*g, at);
    runFrames(*g, 2);
    EXPECT_FALSE(g->findObjectOfType<MainMenuScript>()->balltapped);
    EXPECT_EQ(g->activeSceneName(), "FlipMenu");
    // The same point is tapped again at normal speed. The answer now proves that the earlier tap
    // was well aimed and was ignored only because of the speed.
    g->setTimeScale(1);
    tapWorld(*g, at);
    runFrames(*g, 1);
    if (GetParam().onBall)
        EXPECT_TRUE(g->findObjectOfType<MainMenuScript>()->balltapped);
    else
        EXPECT_EQ(g->activeSceneName(), vocab::kLevelMenuScene)
            << "the play object opens the level menu at once";
}

INSTANTIATE_TEST_SUITE_P(Table, MenuAtOtherSpeeds,
                         ::testing::Values(SpeedCase{"PlayObject", false}, SpeedCase{"MenuBall", true}),
                         [](const auto& info) { return std::string(info.param.name); });

// The scene in which Escape is pressed and the scene that should follow.
struct WayCase {
    const char* from;
    const char* to;
};

class BackKeys : public ::testing::TestWithParam<WayCase> {};

TEST_P(BackKeys, TheFlipMenusGoBackToTheMainMenu) {
    FlowGame g(GetParam().from);
    runFrames(*g, 2);
    g.press(Key::Escape);
    EXPECT_EQ(g->activeSceneName(), GetParam().to);
}

// The two menus return to the main menu, while a flip level returns to the level selection under
// either of its names. Spaces are dropped from the scene names because test names cannot hold
// them.
INSTANTIATE_TEST_SUITE_P(Table, BackKeys,
                         ::testing::Values(WayCase{"FlipMenu", "MainMenu"}, WayCase{"LevelMenu", "MainMenu"},
                                           WayCase{"Level 3", "LevelSelection"},
                                           WayCase{"260", "LevelSelection"}),
                         [](const auto& info) {
                             std::string n = std::string(info.param.from);
                             std::erase(n, ' ');
                             return n;
                         });

TEST(MainMenu, ItsSecondButtonOpensTheFlipMode) {
    // Both scenes carry the button, and each gets a fresh game because the click leaves the scene.
    for (const char* menu : {"GamePlay", "MainMenu"}) {
        FlowGame g(menu);
        runFrames(*g, 1);
        GameObject* button = g->find("Flip Button");
        ASSERT_TRUE(button) << menu;
        // Calls the button directly, so this checks where it leads and not whether a tap can reach
        // it.
        button->getComponent<UIButton>()->click();
        runFrames(*g, 1);
        EXPECT_EQ(g->activeSceneName(), "FlipMenu") << menu;
    }
}

TEST(LevelSelectionScreen, ItsLastButtonsOpenTheFlipLevels) {
    for (const char* level : {"256", "306"}) {
        auto game = makeGame(1, gameAssets());
        game->setErrorSink([](const std::string&) {});
        // The saved keys run from 255 to 305, one behind the buttons 256 to 306, so the last
        // button has to work without a key of its own.
        for (int n = 255; n <= 305; ++n)
            game->settings().setInt(std::to_string(n), 1);
        startGame(*game, vocab::kLevelSelectionScene);
        runFrames(*game, 1);
        GameObject* button = game->find(std::string("Level ") + level);
        ASSERT_TRUE(button);
        button->getComponent<UIButton>()->click();
        runFrames(*game, 1);
        EXPECT_EQ(game->activeSceneName(), level);
        EXPECT_TRUE(game->findObjectOfType<PlayerScript>()) << "a flip level";
    }
}

} // namespace
} // namespace pf::test
