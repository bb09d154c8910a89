// The flip ball: hands, gravity zones, hats, bumps and the goal, the end of a level and its counters.
#include <gtest/gtest.h>

#include "ads/Rewards.h"
#include "core/Vocabulary.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/Collision2D.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/UIButton.h"
#include "engine/ui/UIText.h"
#include "flip/BallPowerScript.h"
#include "mechanisms/TrignometricScale.h"
#include "tests/flip/FlipGame.h"

namespace pf::test {
namespace {

// Plays the flip level in simulated time: a case builds a FlipGame, places the ball or hands its
// script a collision, steps frames, then reads the script's flags, the sounds played, the scene
// and the settings. Most endings go through dropIntoGoal, after which the pass is recorded and,
// about three seconds later, another scene is loaded. Settings and objects marked to survive a
// load carry over between scenes of one game, which the pass counter cases rely on. Tables cover
// zones, hats, bumps, level ends, the power-up grant and the button.
const Vec2 kAboveGoal{0, -1.6f};

/// Drops the ball into the fixture's goal and runs until it has struck it.
void dropIntoGoal(FlipGame& g) {
    // Gives the ball 120 frames, two seconds, to strike. If completed is already true the loop
    // runs no frame at all, and the caller has to step the game itself. A failed ASSERT leaves
    // only this helper, not the test that called it.
    g.place(kAboveGoal);
    for (int i = 0; i < 120 && !g.script().completed; ++i)
        runFrames(*g, 1);
    ASSERT_TRUE(g.script().completed) << "the ball never struck the goal";
}

/// Counts the celebration effects cloned at the goal (the particle stream goes elsewhere).
int effectsAtGoal(FlipGame& g) {
    Vec3 goal = g.obj("Goal").position();
    int n = 0;
    g->forEachObject([&](GameObject& o) {
        // Objects already marked for destruction are left out, so an effect that is ending is not
        // counted.
        n += o.name() == "Celebration" && !o.pendingDestroy() && o.position() == goal;
    });
    return n;
}

// Records the zone of each ShowAd call, in order, and does nothing else.
class CountingRewards : public Rewards {
  public:
    std::vector<std::string> zones;
    // Overridden as empty so that the base class's own awake does not run for this double.
    void awake() override {}
    void ShowAd(const std::string& zone) override { zones.push_back(zone); }
};

/// Stands in for the surviving rewards hook, which is found first while it is active.
CountingRewards& countRewards(Game& g) {
    g.instance<Rewards>()->gameObject().setActive(false);
    GameObject& o = g.createObject("Counting Rewards");
    // The tests reload scenes between passes; without this the double would go with the first
    // scene and lose its record.
    g.dontDestroyOnLoad(o);
    return o.addComponent<CountingRewards>();
}

TEST(FlipBall, HeldInItsHandsUntilTappedThenTheHandsFadeAndGoInAboutASecond) {
    FlipGame g;
    Vec3 rest = g.ball().position();
    runSeconds(*g, 1);
    EXPECT_LT(distance(g.ball().position(), rest), 0.02f) << "the ball rests on its hands";
    for (auto& h : g.script().hand) {
        EXPECT_TRUE(h->getComponent<Rigidbody2D>()->isKinematic());
        EXPECT_FLOAT_EQ(h->getComponent<SpriteRenderer>()->color.a, 1);
    }
    g.tap(g.ball().position().xy());
    EXPECT_TRUE(g.script().balltapped);
    EXPECT_EQ(g.played("release"), 1) << "BallFall";
    int frames = 2;
    // The limit of 200 frames, over three seconds, ends the loop if the hands never go.
    while (g.script().hand[0]->activeSelf() && frames < 200) {
        runFrames(*g, 1);
        ++frames;
        // Asked again because the frame just run may have switched the hand off, and the checks
        // hold only while it fades.
        if (g.script().hand[0]->activeSelf()) {
            EXPECT_EQ(g.script().hand[0]->getComponent<Rigidbody2D>()->bodyType(), BodyType::Dynamic);
            EXPECT_FLOAT_EQ(g.script().hand[1]->getComponent<SpriteRenderer>()->color.a, g.script().alpha);
        }
    }
    // The tolerance allows 65 to 70 counted frames.
    EXPECT_NEAR(frames / 60.0, 1.13, 0.05) << "from 1 to 0.1 at 60 frames a second";
    EXPECT_FALSE(g.script().hand[1]->activeSelf());
    EXPECT_LT(g.ball().position().y, rest.y - 2) << "the ball fell once its hands let go";
}

// A start point for a ball sent to the right at 9 units a second. signAfter is compared with the
// whole gravity scale, so the size must stay 1 as well.
struct ZoneCase {
    const char* name;
    Vec2 from;
    float signAfter;
};

class GravityZones : public ::testing::TestWithParam<ZoneCase> {};

TEST_P(GravityZones, EachZoneTurnsTheBallsGravityOver) {
    const ZoneCase& k = GetParam();
    FlipGame g;
    g.place(k.from, {9, 0});
    runSeconds(*g, 0.4);
    EXPECT_FLOAT_EQ(g.body().gravityScale(), k.signAfter);
}

// One zone turns the scale from 1 to -1; starting further left the ball meets two, and the second
// turns it back to 1.
INSTANTIATE_TEST_SUITE_P(Table, GravityZones,
                         ::testing::Values(ZoneCase{"OneZone", {1.72f, 1}, -1},
                                           ZoneCase{"TwoInARow", {0.2f, 1}, 1}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(FlipBall, AGravityZoneShutsForASecondAfterTheBallEnters) {
    FlipGame g;
    auto* zone = g.obj("Gravity 2").getComponent<CircleCollider2D>();
    g.place({1.62f, 1}, {9, 0});
    runSeconds(*g, 0.2);
    EXPECT_FALSE(zone->enabled());
    // Checks at 0.9 and 1.1 seconds after launch, either side of the reopening. That fits a
    // one-second closure only if the ball enters within the first 0.1 seconds, hence the start
    // close to the zone.
    runSeconds(*g, 0.7);
    EXPECT_FALSE(zone->enabled());
    runSeconds(*g, 0.2);
    EXPECT_TRUE(zone->enabled());
}

// sent tells whether the ball must come out at the red hat; suffix is what the script must have
// cut from the hat's name, leading space included.
struct HatCase {
    const char* hat;
    bool sent;
    const char* suffix;
};

class Hats : public ::testing::TestWithParam<HatCase> {};

TEST_P(Hats, AHatSendsTheBallToTheRedHatOfItsSuffixOrLeavesItWhereItIs) {
    const HatCase& k = GetParam();
    FlipGame g;
    Vec3 hat = g.obj(k.hat).position();
    g.place({hat.x, hat.y + 0.7f}, {0, -2});
    // Red hat A is watched in the other cases too, so a ball wrongly sent there is noticed.
    Vec3 exit = g.obj("Red hat A").position();
    bool wentThrough = false;
    // Stops at the first frame near the exit, because the ball leaves quickly and would soon be
    // out of the 0.3 range.
    for (int i = 0; i < 40 && !wentThrough; ++i) {
        runFrames(*g, 1);
        wentThrough = distance(g.ball().position().xy(), exit.xy()) < 0.3f;
    }
    EXPECT_EQ(wentThrough, k.sent);
    EXPECT_EQ(g.script().red, k.suffix);
    EXPECT_EQ(static_cast<bool>(g.script().RedHat), k.sent);
    if (!k.sent)
        EXPECT_NEAR(g.ball().position().x, hat.x, 0.3f) << "the ball stays where it was";
    else
        EXPECT_LT(g.body().velocity().y, -2) << "it leaves the red hat as fast as it went in";
}

// " A" has a matching red hat. "Hat Grp" is too short to give a suffix, and " Q" gives one for
// which no red hat is found, so the ball stays in both cases.
INSTANTIATE_TEST_SUITE_P(Table, Hats,
                         ::testing::Values(HatCase{"Hat Group A", true, " A"}, HatCase{"Hat Grp", false, ""},
                                           HatCase{"Hat Group Q", false, " Q"}),
                         [](const auto& info) {
                             // Test names may not hold spaces, so + 1 skips the one that starts
                             // the suffix: the cases become ExitA, ShortName and Q.
                             return std::string(info.param.sent ? "Exit" : "") +
                                    (*info.param.suffix ? info.param.suffix + 1 : "ShortName");
                         });

// Two bumps, given by the tags of the objects struck, with gap seconds between them; the first
// must sound in each case.
struct BumpCase {
    const char* name;
    const char* first;
    double gap;
    const char* second;
    bool secondSounds;
};

class Bumps : public ::testing::TestWithParam<BumpCase> {};

TEST_P(Bumps, ABumpMutesTheNextOnesForAWhile) {
    const BumpCase& k = GetParam();
    FlipGame g;
    // Calls the collision handler directly, so tag and timing are exact and no physics contact is
    // needed. contacts points at the local variable at, which lives only as long as this call.
    auto bump = [&](const std::string& tag) {
        GameObject& o = g->createObject("Bumped");
        o.setTag(tag);
        Collision2D c;
        c.gameObject = &o;
        const Vec2 at = g.ball().position().xy();
        c.contacts = {&at, 1};
        g.script().onCollisionEnter(c);
    };
    // Adds up the three possible bump sounds, so the test depends on whether a bump is heard and
    // not on which sound it makes.
    auto sounds = [&] { return g.played("hit") + g.played("bounce") + g.played("free_ball"); };
    bump(k.first);
    EXPECT_EQ(sounds(), 1);
    runSeconds(*g, k.gap);
    bump(k.second);
    EXPECT_EQ(sounds(), k.secondSounds ? 2 : 1);
}

// The gaps bracket two mute times: after an obstacle it ends between 0.25 and 0.35 seconds, after
// the rim between 0.9 and 1.05. The first bump sets the length, whatever is struck next.
INSTANTIATE_TEST_SUITE_P(
    Table, Bumps,
    ::testing::Values(BumpCase{"ObstacleThenObstacleSoon", "Untagged", 0.25, "Untagged", false},
                      BumpCase{"ObstacleThenObstacleLater", "Untagged", 0.35, "Untagged", true},
                      BumpCase{"ObstacleThenRimSoon", "Untagged", 0.25, "GoalChild", false},
                      BumpCase{"RimThenObstacleWithinASecond", "GoalChild", 0.9, "Untagged", false},
                      BumpCase{"RimThenRimAfterASecond", "GoalChild", 1.05, "GoalChild", true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(FlipBall, TheGoalStrikeIsNeverMutedAndRunsOncePerBall) {
    FlipGame g;
    g.script().ObsTouched = true; // just bumped an obstacle
    dropIntoGoal(g);
    runFrames(*g, 1);
    EXPECT_EQ(g.played("win"), 1) << "Success plays although bumps are muted";
    EXPECT_EQ(g.played("pop"), 1);
    EXPECT_EQ(g.obj("Goal").getComponent<SpriteRenderer>()->color, Color::red());
    EXPECT_EQ(g.count("Hit Impact"), 1);
    EXPECT_EQ(effectsAtGoal(g), 1);
    EXPECT_TRUE(g.script().comp);
    // The same ball strikes again.
    dropIntoGoal(g);
    // completed may still be set from the first strike, in which case the drop above ran no
    // frames; this half second lets the ball fall onto the goal again.
    runSeconds(*g, 0.5);
    EXPECT_EQ(g.played("win"), 1);
    EXPECT_EQ(effectsAtGoal(g), 1);
    EXPECT_EQ(g->settings().getInt("1"), 1) << "recorded under the scene's name";
}

TEST(FlipBall, APowerBallFirstAndTheBallAfterStartTwoEndingsAndOneSceneLoad) {
    FlipGame g;
    GameObject* power =
        g->instantiate(TemplateRef{&g->loadTemplate("flip_power_ball")}, Vec3{0.1f, -1.9f, 0}, Vec3{});
    // Waits on comp, which either ball's pass sets. completed belongs to the ball's own strike and
    // must stay false here, or dropIntoGoal below would return without dropping anything.
    for (int i = 0; i < 60 && !g.script().comp; ++i)
        runFrames(*g, 1);
    ASSERT_TRUE(g.script().comp) << "the power ball passed the level";
    EXPECT_TRUE(g.script().PowerComp);
    EXPECT_FALSE(g.script().completed);
    (void)power;
    dropIntoGoal(g);
    EXPECT_EQ(effectsAtGoal(g), 2) << "the ball's own goal reaction starts a second ending";
    EXPECT_EQ(g->activeSceneName(), "1");
    runSeconds(*g, 3.2);
    EXPECT_EQ(g->activeSceneName(), "2") << "the next build position";
    // Long enough for the second ending to run out as well. Had it outlived the scene change, it
    // could show as another load or as a count of 2.
    runSeconds(*g, 3);
    EXPECT_EQ(g->activeSceneName(), "2");
    EXPECT_EQ(g->settings().getInt(vocab::kAdOnNext), 1) << "only the first routine counted the pass";
}

TEST(FlipBall, EveryThirdPassCallsTheRewardsHook) {
    FlipGame g;
    CountingRewards& hook = countRewards(*g);
    std::vector<int> read;
    for (int i = 0; i < 3; ++i) {
        // The pass before has moved the game on to scene 2, so the level is loaded again into the
        // same game, keeping its settings and the counting hook.
        if (i) {
            g->loadSceneFileNow(fixture("scenes/flip_level.json"));
            runFrames(*g, 1);
        }
        // Read before the drop: the passes start from 0, 1 and 2, and the one that starts from 2
        // calls the hook and sets the count back to 0.
        read.push_back(g->settings().getInt(vocab::kAdOnNext));
        dropIntoGoal(g);
        runSeconds(*g, 3.1);
        EXPECT_EQ(g->activeSceneName(), "2");
    }
    EXPECT_EQ(read, (std::vector<int>{0, 1, 2}));
    EXPECT_EQ(hook.zones, std::vector<std::string>{""});
    EXPECT_EQ(g->settings().getInt(vocab::kAdOnNext), 0);
}

TEST(FlipBall, WithoutARewardsHookTheThirdPassStillMovesOnAndKeepsTheCount) {
    FlipGame g;
    g->instance<Rewards>()->gameObject().setActive(false);
    // Starts at 2 so that a single pass is the third one. With no active hook the count is neither
    // reset nor raised, and the next pass is due again.
    g->settings().setInt(vocab::kAdOnNext, 2);
    dropIntoGoal(g);
    runSeconds(*g, 3.1);
    EXPECT_EQ(g->activeSceneName(), "2");
    EXPECT_EQ(g->settings().getInt(vocab::kAdOnNext), 2);
}

// levelNumber is the value expected under kLevelNumber after the ending; 0 also stands for a key
// that was never written.
struct EndCase {
    const char* fixtureScene;
    bool authoredLast;
    const char* next;
    int levelNumber;
};

class LevelEnds : public ::testing::TestWithParam<EndCase> {};

TEST_P(LevelEnds, TheLastLevelGoesBackToTheLevelSelectionOthersToTheNextBuildPosition) {
    const EndCase& k = GetParam();
    FlipGame g(k.fixtureScene);
    // Only ever adds the flag, so a scene that already has it set keeps it.
    g.script().lastLevel = g.script().lastLevel || k.authoredLast;
    dropIntoGoal(g);
    // Just short of the scene change: the pass must be stored under the level's name while that
    // level is still active.
    runSeconds(*g, 2.9);
    EXPECT_EQ(g->settings().getInt(g->activeSceneName()), 1);
    std::string before = g->activeSceneName();
    // Steps one frame at a time to catch the first scene that follows, before anything there can
    // move on.
    while (g->activeSceneName() == before)
        runFrames(*g, 1);
    EXPECT_EQ(g->activeSceneName(), k.next);
    EXPECT_EQ(g->settings().getInt(vocab::kLevelNumber), k.levelNumber);
}

// A last level leads to LevelSelection and leaves its own number, 1 or 306; the others go to the
// next position and leave the number at 0. 306 ends this way without the table setting the flag.
INSTANTIATE_TEST_SUITE_P(Table, LevelEnds,
                         ::testing::Values(EndCase{"flip_level", false, "2", 0},
                                           EndCase{"flip_level", true, "LevelSelection", 1},
                                           EndCase{"flip_306", false, "LevelSelection", 306},
                                           EndCase{"flip_256", false, "257", 0}),
                         [](const auto& info) {
                             // substr(5) drops "flip_", giving level, levelAuthoredLast, 306 and
                             // 256; names within a suite must be unique.
                             return std::string(info.param.fixtureScene).substr(5) +
                                    (info.param.authoredLast ? "AuthoredLast" : "");
                         });

struct GrantCase {
    const char* fixtureScene;
    int firstPowerBefore;
    int powerUpsAfter;
    int firstPowerAfter;
};

class FirstPower : public ::testing::TestWithParam<GrantCase> {};

TEST_P(FirstPower, OnlyLevel256GrantsTheFirstPowerUpAndOnlyOnce) {
    const GrantCase& k = GetParam();
    // Built by hand because the grant happens while the scene starts: kFirstPower has to be stored
    // before that, and a FlipGame has already started its scene when the constructor returns.
    auto game = makeGame(1, gameAssets());
    game->setErrorSink([](const std::string&) {});
    game->settings().setInt(vocab::kFirstPower, k.firstPowerBefore);
    startGameFromFile(*game, fixture(std::string("scenes/") + k.fixtureScene + ".json"));
    runFrames(*game, 2);
    EXPECT_EQ(game->settings().getInt(vocab::kPowerUps), k.powerUpsAfter);
    EXPECT_EQ(game->settings().getInt(vocab::kFirstPower), k.firstPowerAfter);
    EXPECT_EQ(game->find("PowerUpsText")->getComponent<UIText>()->text, std::to_string(k.powerUpsAfter));
}

// On level 256 a stored 0 yields one power-up and sets the mark to 1; a stored 1 yields none.
// Another level leaves both at 0.
INSTANTIATE_TEST_SUITE_P(Table, FirstPower,
                         ::testing::Values(GrantCase{"flip_256", 0, 1, 1}, GrantCase{"flip_256", 1, 0, 1},
                                           GrantCase{"flip_level", 0, 0, 0}),
                         [](const auto& info) {
                             return std::string(info.param.fixtureScene).substr(5) + "Before" +
                                    std::to_string(info.param.firstPowerBefore);
                         });

TEST(FlipBall, ANewBallAfterALossGrantsNothingMore) {
    FlipGame g("flip_256");
    // Makes sure the first grant took place, otherwise an unchanged count at the end would prove
    // nothing.
    ASSERT_EQ(g->settings().getInt(vocab::kPowerUps), 1);
    g.place(g.obj("Dead Zone").position().xy());
    runSeconds(*g, 1.3);
    // script() is asked again after the loss, so it has to answer for the ball now in play.
    EXPECT_TRUE(g.script().started()) << "a new ball is up";
    EXPECT_EQ(g->settings().getInt(vocab::kPowerUps), 1);
}

struct ButtonLook {
    int powerUps;
    bool interactable;
    float textAlpha;
};

class PowerButtonLook : public ::testing::TestWithParam<ButtonLook> {};

TEST_P(PowerButtonLook, TheButtonShowsWhetherAPowerUpIsLeft) {
    const ButtonLook& k = GetParam();
    FlipGame g;
    // Changed while the level is running, so the button must pick up the new count within one
    // frame and not only at its start.
    g->settings().setInt(vocab::kPowerUps, k.powerUps);
    runFrames(*g, 1);
    GameObject& button = g.obj("btnPower");
    EXPECT_EQ(button.getComponent<UIButton>()->interactable, k.interactable);
    EXPECT_EQ(button.getComponent<TrignometricScale>()->enabled(), k.interactable)
        << "pulses only with power-ups";
    // The text keeps its yellow and only its alpha tells the states apart: 0.5 with none left, 1
    // otherwise.
    EXPECT_EQ(button.getComponentInChildren<UIText>()->color, (Color{1, 1, 0, k.textAlpha}));
    EXPECT_EQ(g.obj("PowerUpsText").getComponent<UIText>()->text, std::to_string(k.powerUps));
}

INSTANTIATE_TEST_SUITE_P(Table, PowerButtonLook,
                         ::testing::Values(ButtonLook{0, false, 0.5f}, ButtonLook{1, true, 1},
                                           ButtonLook{4, true, 1}),
                         [](const auto& info) { return "PowerUps" + std::to_string(info.param.powerUps); });

TEST(FlipBall, APressAfterThePassStopsTheBackgroundDarkening) {
    FlipGame g;
    dropIntoGoal(g);
    runSeconds(*g, 0.2);
    // The red channel stands for the brightness of the background; it starts at 1 and falls while
    // the darkening runs.
    auto shade = [&] { return g.obj("Background").getComponent<SpriteRenderer>()->color.r; };
    float early = shade();
    EXPECT_LT(early, 1);
    // Still above 0.4, so the darkening is caught halfway; if it had already finished, a constant
    // shade afterwards would not show that the press stopped it.
    EXPECT_GT(early, 0.4f);
    g.tap(g.ball().position().xy());
    EXPECT_FALSE(g.script().comp);
    float at = shade();
    runSeconds(*g, 0.5);
    EXPECT_FLOAT_EQ(shade(), at);
}

} // namespace
} // namespace pf::test
