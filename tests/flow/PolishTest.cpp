// What the screen adds to a hit and to the HUD: pop-ups, the shake of a holder breaking, the slowed
// last pin, the counter strip and the ball icons, cannon balls that go, the first menu being playable.
#include <gtest/gtest.h>

#include "app/LevelPlay.h"
#include "core/GameManagerNew.h"
#include "core/PlayerController1New.h"
#include "core/Vocabulary.h"
#include "engine/Camera.h"
#include "engine/InputScript.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/TextMesh.h"
#include "engine/ui/UIImage.h"
#include "engine/ui/UIText.h"
#include "flow/CounterStrip.h"
#include "flow/HitFeedback.h"
#include "flow/StoredShot.h"
#include "tests/flow/FlowGame.h"

namespace pf::test {
namespace {

// Plays a level's stored solution frame by frame, calling `each` after every frame.
template <class F> void playSolution(FlowGame& g, const std::string& level, double seconds, F each) {
    // Presses are timed by unscaled time, so a slowed or stopped game does not delay the script.
    // The order in the loop matters: input is applied, the frame consumes it, and beginFrame then
    // opens a new input frame for the next round. The seconds become whole frames at 60 a second,
    // so 12 gives 720.
    InputScriptPlayer player(InputScript::load(gameAssets() + "/solutions/" + level + ".txt"));
    for (int f = 0; f < static_cast<int>(seconds * 60); ++f) {
        player.apply(*g, g->time().unscaledTime);
        g->frame(1.0f / 60);
        g->input().beginFrame();
        each();
    }
}

TEST(Polish, TheLastPinSlowsTheGameForAMomentAndThePinsKnockedShareAPopup) {
    FlowGame g("1");
    HitFeedback* fx = g->findObjectOfType<HitFeedback>();
    ASSERT_NE(fx, nullptr);
    double slowedFor = 0;
    std::string popup;
    bool won = false;
    playSolution(g, "1", 12, [&] {
        // Each slowed frame counts as a full 1/60 second whatever the scale, which makes the sum
        // real time, comparable with slowSeconds. The tolerance of 0.05 is three frames.
        if (g->timeScale() < 1) slowedFor += 1.0 / 60;
        // The last text seen is kept, since the pop-up need not exist any more when the solution
        // has played out.
        if (GameObject* p = g->find("Score Popup")) popup = p->getComponent<TextMesh>()->text;
        won = won || g->log().contains("YouWin!");
    });
    EXPECT_TRUE(won);
    EXPECT_NEAR(slowedFor, fx->slowSeconds, 0.05) << "slowed once, for its unscaled time";
    EXPECT_FLOAT_EQ(g->timeScale(), 1);
    EXPECT_EQ(popup, "+300") << "three pins knocked within a moment, one pop-up";
    EXPECT_TRUE(g->log().contains("Stars- 3")) << "the clear counts the same balls";
}

TEST(Polish, AHolderBreakingShakesThePictureButNeverTheCamera) {
    FlowGame g("14");
    Camera* cam = g->mainCamera();
    // A copy, not a reference, so it keeps the starting position if the camera should move.
    const Vec3 at = cam->gameObject().position();
    bool shook = false;
    playSolution(g, "14", 8, [&] {
        // The shake lives in drawOffset, apart from the camera's position. Moving the position
        // instead would shift where a press lands in the world in the middle of a shot.
        shook = shook || cam->drawOffset.sqrMagnitude() > 0;
        EXPECT_EQ(cam->gameObject().position(), at) << "presses land where they always did";
        EXPECT_LE(cam->drawOffset.magnitude(), 0.06f) << "subtle";
    });
    EXPECT_TRUE(shook);
    EXPECT_EQ(cam->drawOffset, Vec2{}) << "and still again";
}

TEST(Polish, TheCounterStripShowsWhileTheInfoPanelIsAwayAndBallIconsMatchTheBall) {
    FlowGame g("2");
    // The strip and the info panel take turns: this wait ends with the panel in view, so the strip
    // has to be hidden.
    runSeconds(*g, 1.5);
    CounterStrip& strip = *g->findObjectOfType<CounterStrip>();
    EXPECT_FALSE(strip.strip->activeSelf()) << "the panel is in view";
    const PictureRef ball = slingshotBall(*g)->getComponentInChildren<SpriteRenderer>()->picture;
    EXPECT_EQ(strip.panelBallIcon->picture, ball);
    EXPECT_EQ(strip.stripBallIcon->picture, ball);
    // The first touch (an aim) sends the panel up; the strip keeps the counts in view.
    g->input().beginFrame();
    // The press is given in world coordinates and converted, so it hits the ball's place whatever
    // the screen size. It is never released, which keeps it an aim.
    g->input().pointerDown(g->worldToScreen({-1.7f, -2.61f, 0}));
    g->frame(1.0f / 60);
    runSeconds(*g, 0.5);
    ASSERT_TRUE(strip.strip->activeSelf());
    auto& gm = *g->findComponentWithTag<GameManagerNew>(vocab::kGameManager);
    EXPECT_EQ(strip.balls->text, std::to_string(gm.noOfBalls));
    EXPECT_EQ(strip.pins->text, std::to_string(gm.noOfPins));
}

TEST(Polish, CannonBallsGoInsteadOfPilingUp) {
    FlowGame g("8");
    size_t most = 0, fired = 0;
    // Ids, not pointers: the address of a destroyed ball can be used again by a later one, which
    // would make the total too small.
    std::set<uint64_t> seen;
    playSolution(g, "8", 30, [&] {
        size_t now = 0;
        g->forEachObject([&](GameObject& o) {
            if (o.name() != "Cannon Ball") return;
            ++now;
            seen.insert(o.id());
        });
        most = std::max(most, now);
    });
    fired = seen.size();
    // More than six balls fired makes the next two checks mean something: with at most six alive
    // at any moment, some must have been removed.
    EXPECT_GT(fired, 6u);
    EXPECT_LT(most, fired) << "the early ones are gone";
    EXPECT_LE(most, 6u);
}

TEST(Polish, TheFirstMenuIsTheSamePlayableMenuAsLaterVisits) {
    for (const char* scene : {"GamePlay", "MainMenu"}) {
        FlowGame g(scene);
        runFrames(*g, 2);
        EXPECT_NE(slingshotBall(*g), nullptr) << scene;
        auto* gm = g->findComponentWithTag<GameManagerNew>(vocab::kGameManager);
        ASSERT_NE(gm, nullptr) << scene;
        EXPECT_TRUE(gm->mainMenu) << scene;
        EXPECT_EQ(gm->noOfPins, 5) << scene;
    }
}

} // namespace
} // namespace pf::test
