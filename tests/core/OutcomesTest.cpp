// How a level ends, in a real level with bombs and its HUD: one outcome, never both panels, and the lose
// panel says why.
#include <gtest/gtest.h>

#include <functional>

#include "core/GameManagerNew.h"
#include "core/Pins.h"
#include "core/Vocabulary.h"
#include "engine/platform/AdSdk.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/Collision2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/ui/UIImage.h"
#include "engine/ui/UIText.h"
#include "flow/ButtonCanvas.h"
#include "mechanisms/Bomb.h"
#include "tests/flow/FlowGame.h"

namespace pf::test {
namespace {

struct Level {
    FlowGame g{"6"}; // pins on a shelf, bombs around them
    double decidedAt = -1;
    Level() {
        g->log().setSink([this](const std::string& line) {
            if (decidedAt < 0 && (line == "YouWin!" || line == "GameOver")) decidedAt = g->sceneTime();
        });
    }
    GameManagerNew& gm() { return *g->findComponentWithTag<GameManagerNew>(vocab::kGameManager); }
    ButtonCanvas& hud() { return *g->findComponentWithTag<ButtonCanvas>(vocab::kButtonCanvas); }
    std::vector<Pins*> pins() { return g->findObjectsOfType<Pins>(); }
    void knockAllBut(size_t keep) {
        auto p = pins();
        for (size_t i = keep; i < p.size(); ++i) p[i]->ColorChange();
    }
    /// The slingshot ball touches a bomb.
    void setOffABomb() {
        Bomb* bomb = g->findObjectOfType<Bomb>();
        ASSERT_NE(bomb, nullptr);
        GameObject* ball = g->findWithTag(vocab::kPlayer);
        Collision2D c;
        c.collider = ball->getComponent<CircleCollider2D>();
        c.gameObject = ball;
        c.relativeVelocity = {3, 0};
        bomb->onCollisionEnter(c);
    }
    /// Keeps a pin sliding to and fro on its shelf for that many frames.
    void rock(Pins& pin, int frames) {
        auto* rb = pin.gameObject().getComponent<Rigidbody2D>();
        for (int i = 0; i < frames; ++i) {
            rb->setVelocity({(i / 15) % 2 ? -0.5f : 0.5f, 0});
            runFrames(*g, 1);
        }
    }
    /// Runs until "YouWin!" or "GameOver" first shows; returns when, in seconds of the level, or -1.
    double runUntilDecided(double most) {
        for (int i = 0; i < static_cast<int>(most * 60) && decidedAt < 0; ++i) runFrames(*g, 1);
        return decidedAt;
    }
};

struct OutcomeCase {
    const char* name;
    int balls;
    std::function<void(Level&)> play;
    bool won;
    bool lost;
    /// When the outcome shows, seconds into the level (negative: not checked).
    double decidedAt;
    const char* loseTitle;
};

class Outcomes : public ::testing::TestWithParam<OutcomeCase> {};

TEST_P(Outcomes, OneOutcomeOnePanelAndTheLosePanelSaysWhy) {
    const OutcomeCase& k = GetParam();
    Level l;
    runFrames(*l.g, 2);
    l.gm().noOfBalls = k.balls;
    k.play(l);
    double at = l.runUntilDecided(10);
    if (k.decidedAt >= 0) {
        EXPECT_NEAR(at, k.decidedAt, 0.05);
    }
    runSeconds(*l.g, 4); // whatever comes after must not change the outcome
    EXPECT_EQ(l.g->log().contains("YouWin!"), k.won);
    EXPECT_EQ(l.g->log().contains("GameOver"), k.lost);
    ButtonCanvas& hud = l.hud();
    EXPECT_EQ(hud.winPanel->activeSelf(), k.won);
    EXPECT_EQ(hud.losePanel->activeSelf(), k.lost);
    if (k.lost) {
        EXPECT_EQ(hud.loseTitle->text, k.loseTitle);
        const bool bomb = std::string(k.loseTitle) != "OUT OF BALLS";
        EXPECT_EQ(hud.loseIcon->picture.name == "bomb", bomb);
        EXPECT_EQ(hud.loseText->text == "A bomb went off", bomb) << "the line under the title says so too";
    }
    if (k.won) {
        EXPECT_EQ(l.g->settings().getInt("6"), 1) << "recorded as passed";
    }
}

INSTANTIATE_TEST_SUITE_P(
    Table, Outcomes,
    ::testing::Values(
        OutcomeCase{"OutOfBallsWithEveryPinAtRestLosesOnTime", 0, [](Level&) {}, false, true, 3.0, "OUT OF BALLS"},
        OutcomeCase{"ABombLosesAndSaysSo", 3, [](Level& l) { l.setOffABomb(); }, false, true, 2.0,
                    "BOOM!"},
        OutcomeCase{"ABombBetweenTheClearAndTheWinPanelStillLoses", 3,
                    [](Level& l) {
                        l.knockAllBut(0);
                        runSeconds(*l.g, 1.5);
                        l.setOffABomb();
                    },
                    false, true, -1, "BOOM!"},
        OutcomeCase{"ABombAfterTheWinPanelDecidesNothing", 3,
                    [](Level& l) {
                        l.knockAllBut(0);
                        ASSERT_GT(l.runUntilDecided(5), 0);
                        l.setOffABomb();
                        runSeconds(*l.g, 3);
                        EXPECT_FALSE(l.gm().gameOver);
                    },
                    true, false, -1, ""},
        OutcomeCase{"TheLastPinFallingAfterTheBallsRanOutWins", 0,
                    [](Level& l) {
                        l.knockAllBut(1);
                        // Still sliding when the check finds the balls gone; down a moment later.
                        auto* pin = l.pins().front();
                        l.rock(*pin, 90);
                        pin->ColorChange();
                    },
                    true, false, 1.55 + 2.0, ""},
        OutcomeCase{"APinThatNeverSettlesHoldsTheLossBackOnlySoLong", 0,
                    [](Level& l) {
                        auto* pin = l.pins().front();
                        l.rock(*pin, 400);
                    },
                    false, true, 1.0 + 3.0 + 2.0, "OUT OF BALLS"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Outcomes, ALosePanelLeftUpKeepsTheLogAndTheAdJournalBounded) {
    Level l;
    runFrames(*l.g, 2);
    l.gm().noOfBalls = 0;
    // An interstitial is asked for in every frame, each request replacing the one before.
    runSeconds(*l.g, 120);
    ASSERT_TRUE(l.hud().losePanel->activeSelf());
    EXPECT_GT(l.g->log().written(), 2 * Log::kDefaultCapacity);
    EXPECT_LE(l.g->log().lines().size(), Log::kDefaultCapacity);
    EXPECT_EQ(l.g->log().lines().back(), "GameOver");
    EXPECT_EQ(l.g->ads().calls().size(), AdSdk::kCallCapacity);
    EXPECT_EQ(l.g->ads().calls().back().op, "InterstitialAd.load");
    EXPECT_LE(l.g->ads().pendingEvents(), 4u) << "a replaced request leaves nothing behind";
}

TEST(Outcomes, AfterTheClearASpentBallNoLongerChangesTheCount) {
    Level l;
    runFrames(*l.g, 2);
    l.knockAllBut(0);
    for (int i = 0; i < 180 && !l.gm().stop; ++i) runFrames(*l.g, 1);
    ASSERT_TRUE(l.gm().stop) << "cleared";
    auto* ball = l.g->findWithTag(vocab::kPlayer)->getComponent<Rigidbody2D>();
    ball->setPosition({20, 20}); // out of the play area: spent
    runSeconds(*l.g, 3);
    EXPECT_EQ(l.gm().noOfBalls, 3) << "the count matches the three stars";
    EXPECT_EQ(l.g->settings().getInt(vocab::kStars), 3);
}

} // namespace
} // namespace pf::test
