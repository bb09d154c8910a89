// The level state: grace second, clear, win and lose routines, the lock of the ball after a clear.
#include <gtest/gtest.h>

#include "core/GameManagerNew.h"
#include "tests/TestGame.h"

namespace pf::test {
namespace {

// The game owns the manager and the ball; both pointers are good only as long as it lives.
struct Level {
    std::unique_ptr<Game> game;
    GameManagerNew* gm;
    GameObject* ball;
};

// The counts are written straight into the manager before the first frame. There are no pin
// objects, so 0 pins means a level that is clear from the start.
Level makeLevel(int balls, int pins) {
    Level l{makeGame(), nullptr, nullptr};
    GameObject& o = l.game->createObject("Game Manager");
    o.setTag("GameManager");
    l.gm = &o.addComponent<GameManagerNew>();
    l.gm->noOfBalls = balls;
    l.gm->noOfPins = pins;
    l.ball = &l.game->createObject("Ball");
    l.ball->setTag("Player");
    return l;
}

// The check comes at 1 s and the win 2 s later, at 3 s. The steps stop at 0.95, 1.05, 2.95 and
// 3.15 s, just before and just after each.
TEST(LevelState, NothingIsDecidedInTheFirstSecondThenTheClearIsSavedOnce) {
    auto l = makeLevel(3, 0);
    runSeconds(*l.game, 0.95);
    EXPECT_FALSE(l.gm->stop);
    EXPECT_EQ(l.game->settings().getInt("Stars"), 0);
    runSeconds(*l.game, 0.1);
    EXPECT_TRUE(l.gm->stop);
    EXPECT_EQ(l.game->settings().getInt("Stars"), 3);
    EXPECT_EQ(l.game->log().count("Stars- 3"), 1u);
    runSeconds(*l.game, 1.9);
    EXPECT_FALSE(l.game->log().contains("YouWin!"));
    runSeconds(*l.game, 0.2);
    EXPECT_EQ(l.game->log().count("YouWin!"), 1u) << "popupDelay after the clear";
    EXPECT_EQ(l.game->log().count("Stars- 3"), 1u);
}

TEST(LevelState, AfterTheClearTheWaitingBallCannotBeGrabbed) {
    auto l = makeLevel(2, 0);
    runFrames(*l.game, 1);
    EXPECT_EQ(l.ball->layer(), 2);
    // Putting the layer back by hand shows that the lock is set anew each frame and not once. It
    // already holds in the first frame, long before the check at 1 s.
    l.ball->setLayer(0);
    runFrames(*l.game, 1);
    EXPECT_EQ(l.ball->layer(), 2) << "every frame while the condition holds";
}

TEST(LevelState, ALossStartsALoseRoutineEveryFrame) {
    auto l = makeLevel(0, 2);
    int frames = 0;
    // The cap of 400 frames ends the loop if the loss never shows.
    while (!l.game->log().contains("GameOver") && frames < 400) {
        runFrames(*l.game, 1);
        ++frames;
    }
    EXPECT_NEAR(frames, 180, 2) << "the first check at 1 s, then popupDelay";
    runFrames(*l.game, 5);
    // The routines start one frame apart and wait equally long, so five frames after the first
    // line there are six. `stop` stays false on this path.
    EXPECT_EQ(l.game->log().count("GameOver"), 6u) << "one more each frame";
    EXPECT_FALSE(l.gm->stop);
}

TEST(LevelState, LastPinDownAfterTheLossWasDecidedDoesNotTurnItIntoAWin) {
    auto l = makeLevel(0, 1); // no pin body that could still be moving: the loss is decided at once
    runSeconds(*l.game, 1.1);
    ASSERT_TRUE(l.gm->lost);
    // The last pin goes after `lost` is set: the clear is still noted, with 0 stars, but the win
    // routine must not follow it.
    l.gm->MinusPins();
    runFrames(*l.game, 1);
    EXPECT_TRUE(l.gm->stop);
    EXPECT_TRUE(l.game->log().contains("Stars- 0"));
    runSeconds(*l.game, 2.5);
    EXPECT_TRUE(l.game->log().contains("GameOver"));
    EXPECT_FALSE(l.game->log().contains("YouWin!")) << "no confetti over the lose panel";
}

TEST(LevelState, ABombAfterTheClearEndsTheWinRoutineWithoutEffect) {
    auto l = makeLevel(3, 0);
    runSeconds(*l.game, 1.2);
    ASSERT_TRUE(l.gm->stop);
    // At 1.2 s the clear is decided and the win, due at 3 s, is still waiting, so the flag has to
    // be seen by a routine already under way.
    l.gm->gameOver = true;
    l.gm->CheckStatus();
    runSeconds(*l.game, 3.0);
    EXPECT_FALSE(l.game->log().contains("YouWin!"));
    EXPECT_EQ(l.game->log().count("GameOver"), 1u);
}

TEST(LevelState, BallCountBelowZeroWithNoPinMatchesNoRule) {
    // Four seconds are enough for both the check and the delay after it, so a panel that was
    // coming would have shown.
    auto l = makeLevel(-1, 0);
    runSeconds(*l.game, 4.0);
    EXPECT_TRUE(l.gm->stop);
    EXPECT_FALSE(l.game->log().contains("YouWin!"));
    EXPECT_FALSE(l.game->log().contains("GameOver"));
}

TEST(LevelState, MainMenuNeverWinsNorLocksTheBall) {
    auto l = makeLevel(3, 0);
    // The flag holds back the win and the lock of the ball, but the stars are saved all the same.
    l.gm->mainMenu = true;
    runSeconds(*l.game, 4.0);
    EXPECT_EQ(l.game->settings().getInt("Stars"), 3) << "the check still runs";
    EXPECT_FALSE(l.game->log().contains("YouWin!"));
    EXPECT_EQ(l.ball->layer(), 0);
}

} // namespace
} // namespace pf::test
