// The first-time guide, the mechanism cards, the hint after two losses and the last shot's path. All of
// them are drawn only: a level plays out the same with them.
#include <gtest/gtest.h>

#include "app/LevelPlay.h"
#include "core/TrajectoryNew2.h"
#include "core/Vocabulary.h"
#include "engine/InputScript.h"
#include "engine/physics/Collider2D.h"
#include "engine/ui/UIButton.h"
#include "engine/ui/UIText.h"
#include "flow/ButtonCanvas.h"
#include "flow/HintButton.h"
#include "flow/MechanismCard.h"
#include "flow/PlayerKeys.h"
#include "flow/ShotGuide.h"
#include "flow/ShotTrail.h"
#include "flow/StoredShot.h"
#include "tests/flow/FlowGame.h"

namespace pf::test {
namespace {

// Plays the game's own levels and checks what is drawn to help the player: the guide finger, the
// mechanism card, the hint and the trail of the last shot. The stored pull of a level serves
// twice, once through launchPath to tell where the drawn ball should sit, and once as a solution
// script that plays the real shot. What a player has already seen is kept in the settings, which
// outlive loadScene within one game, so reloading a level shows whether a helper comes back.
// Components belong to the loaded scene and have to be looked up again after each load.
ButtonCanvas& hudOf(Game& g) {
    return *g.findComponentWithTag<ButtonCanvas>(vocab::kButtonCanvas);
}

// Gives false both for an object that does not exist and for one switched off through a parent, so
// callers need not tell the two apart.
bool activeNamed(Game& g, const std::string& name) {
    GameObject* o = g.find(name);
    return o && o->activeInHierarchy();
}

// What the helpers add has nothing a shot could meet.
void expectDrawnOnly(Game& g, const std::string& name) {
    // Walks all objects because several can share a name, as the dots do, where find() would
    // return a single one. A name without a match passes, so presence has to be checked
    // separately.
    g.forEachObject([&](GameObject& o) {
        if (o.name() != name) return;
        EXPECT_EQ(o.getComponent<Collider2D>(), nullptr) << name;
    });
}

TEST(Guide, LevelOneShowsAGhostFingerAlongItsStoredPullUntilTheFirstShot) {
    FlowGame g("1");
    runSeconds(*g, 1.3);
    // Good only until the scene is loaded again; the checks after loadScene fetch the guide anew.
    ShotGuide& guide = *g->findObjectOfType<ShotGuide>();
    EXPECT_TRUE(guide.showing());
    EXPECT_TRUE(activeNamed(*g, "Guide Finger"));
    expectDrawnOnly(*g, "Guide Finger");
    expectDrawnOnly(*g, "Ghost Dot");
    // The finger ends where the stored pull holds the ball.
    auto pull = firstStoredPull(*g, "1");
    ASSERT_TRUE(pull);
    // Gives the finger time to travel to the end of its pull before the ball's place is compared.
    runSeconds(*g, 0.5);
    // Only the first point of the path is used, the place where the ball is held at release.
    std::vector<Vec2> held = launchPath(*g, *slingshotBall(*g), pull->release, 0, 2);
    EXPECT_LT(distance(g->find("Guide Ball")->position().xy(), held[0]), 0.01f);

    LevelOutcome out = playLevel(*g, InputScript::load(gameAssets() + "/solutions/1.txt"), 20);
    EXPECT_TRUE(out.won);
    EXPECT_FALSE(guide.showing());
    EXPECT_FALSE(activeNamed(*g, "Guide Finger")) << "gone with the first shot";
    // Same game and same settings, so the guide stays away because of what was saved, not because
    // of a shot in this scene.
    g->loadScene("1");
    runSeconds(*g, 1.5);
    EXPECT_FALSE(g->findObjectOfType<ShotGuide>()->showing()) << "once per player";

    FlowGame other("2");
    runSeconds(*other, 1.5);
    EXPECT_FALSE(other->findObjectOfType<ShotGuide>()->showing()) << "only the first level is guided";
}

TEST(Guide, TheFirstLevelOfAMechanismNamesItOncePerPlayer) {
    FlowGame g("7");
    runFrames(*g, 2);
    MechanismCard& card = *g->findObjectOfType<MechanismCard>();
    ASSERT_TRUE(card.card->activeSelf());
    EXPECT_EQ(card.text->text, "Tap the bubble to pop it");
    // Marked as seen while the card is still up, not when it is put away.
    EXPECT_EQ(g->settings().getInt(keys::mechanismCardSeen("Bubble")), 1);
    // The first tap lands about 0.23 s after the level starts and is ignored; the second, at about
    // 0.77 s, closes the card.
    runSeconds(*g, 0.2);
    g.tap({10, 10});
    EXPECT_TRUE(card.card->activeSelf()) << "a press at once was meant for the level";
    runSeconds(*g, 0.5);
    g.tap({10, 10});
    EXPECT_FALSE(card.card->activeSelf()) << "the next press puts it away";

    g->loadScene("7");
    runFrames(*g, 2);
    EXPECT_FALSE(g->findObjectOfType<MechanismCard>()->card->activeSelf()) << "once per player";

    g->loadScene("8"); // a cannon and its switch: the cannon first, the switch at its next level
    runFrames(*g, 2);
    // Only the opening words are compared, so the rest of the sentence can be reworded freely.
    EXPECT_EQ(g->findObjectOfType<MechanismCard>()->text->text.substr(0, 8), "A cannon");
    runSeconds(*g, 7);
    EXPECT_FALSE(g->findObjectOfType<MechanismCard>()->card->activeSelf()) << "it goes by itself";
    // The cannon's card was used up in level 8, so here the switch is the next mechanism the
    // player has not been told about.
    g->loadScene("12");
    runFrames(*g, 2);
    EXPECT_EQ(g->findObjectOfType<MechanismCard>()->text->text.substr(0, 14), "Hit the switch");
    g->loadScene("3");
    runFrames(*g, 2);
    EXPECT_EQ(g->findObjectOfType<MechanismCard>()->shown(), -1) << "a level with nothing new";
}

/// A level of the main slingshot and one of the earlier slingshot (a straight aim line, spent balls left
/// lying).
class Hint : public ::testing::TestWithParam<const char*> {};

TEST_P(Hint, TwoLossesInARowOfferAHintThatShowsTheStoredPullAndIsRemembered) {
    const std::string level = GetParam();
    // Scenes are loaded by name but the loss and hint keys take a number, so both forms are
    // needed.
    const int number = std::stoi(level);
    FlowGame g(level);
    // Loads the level afresh and returns that scene's button; a pointer from an earlier call must
    // not be used after the next one.
    auto start = [&] {
        g->loadScene(level);
        runFrames(*g, 2);
        return g->findObjectOfType<HintButton>();
    };
    // The offer is checked before each loss is added, so it has to be absent after 0 and after 1.
    // The start() after the loop is the first to see two losses.
    for (int loss = 0; loss < 2; ++loss) {
        HintButton* hint = start();
        EXPECT_FALSE(hint->offered()) << "after " << loss << " losses";
        EXPECT_FALSE(hint->button->activeSelf());
        // Called directly so that a loss takes two frames instead of a played-out level.
        hudOf(*g).Fail();
        runFrames(*g, 2);
    }
    HintButton* hint = start();
    ASSERT_TRUE(hint->button->activeSelf());
    hint->button->getComponent<UIButton>()->click();
    runFrames(*g, 1);
    EXPECT_TRUE(hint->showing());
    EXPECT_EQ(g->settings().getInt(keys::hintUsed(number)), 1);
    EXPECT_TRUE(activeNamed(*g, "Hint Ball"));
    expectDrawnOnly(*g, "Hint Ball");
    auto pull = firstStoredPull(*g, level);
    std::vector<Vec2> held = launchPath(*g, *slingshotBall(*g), pull->release, 0, 2);
    EXPECT_LT(distance(g->find("Hint Ball")->position().xy(), held[0]), 0.01f);

    // The stored shot wins with the hint up; the hint goes with the shot.
    LevelOutcome out = playLevel(*g, InputScript::load(gameAssets() + "/solutions/" + level + ".txt"), 20);
    EXPECT_TRUE(out.won);
    // Has to be read before start() below reloads the scene and takes this button with it.
    EXPECT_FALSE(hint->showing());
    EXPECT_EQ(g->settings().getInt(keys::lossesInARow(number)), 0) << "a win ends the run of losses";
    // The run of losses is back at 0, so the offer can now come only from the hint having been
    // used.
    EXPECT_TRUE(start()->offered()) << "a hint once used stays on offer";
}

INSTANTIATE_TEST_SUITE_P(Levels, Hint, ::testing::Values("3", "35"),
                         [](const auto& info) { return "Level" + std::string(info.param); });

TEST(Guide, TheLastShotsPathStaysUntilTheNextShot) {
    FlowGame g("2");
    runSeconds(*g, 0.5);
    ShotTrail& trail = *g->findObjectOfType<ShotTrail>();
    EXPECT_EQ(trail.dots(), 0u);
    // A weak shot that leaves the pins standing, then a second one.
    InputScript two =
        InputScript::parse("1.0 shot -1.2 -2.61 -1.0 0.3 0.3\n9.0 shot -1.2 -2.61 -0.9 -1.9 0.3\n");
    InputScriptPlayer player(two);
    // Zero marks the first count as not yet taken, and the largest value lets the first std::min
    // replace it.
    size_t afterFirst = 0, leastAfterSecond = SIZE_MAX;
    for (int f = 0; f < 60 * 12; ++f) {
        const double now = g->time().unscaledTime;
        // Input goes in before the frame that should see it and is cleared after it; otherwise a
        // press would be missed or counted twice.
        player.apply(*g, now);
        g->frame(1.0f / 60);
        g->input().beginFrame();
        // Taken once, just before the second shot is due at 9.0 s, when the first path is
        // complete.
        if (now >= 8.9 && afterFirst == 0) afterFirst = trail.dots();
        if (now >= 8.9 && now < 9.05) {
            EXPECT_EQ(trail.dots(), afterFirst) << "kept while the next ball waits";
        }
        // The trail grows again after the second shot, so its lowest count is what tells. A path
        // that was merely extended would stay at or above afterFirst, and one that was wiped
        // without a new start would reach 0.
        if (now >= 9.05) leastAfterSecond = std::min(leastAfterSecond, trail.dots());
    }
    EXPECT_GT(afterFirst, 4u);
    EXPECT_EQ(leastAfterSecond, 1u) << "the next shot starts a path of its own";
    EXPECT_GT(trail.dots(), 1u);
    expectDrawnOnly(*g, "Ghost Dot");
}

} // namespace
} // namespace pf::test
