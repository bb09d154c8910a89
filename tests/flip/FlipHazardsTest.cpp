// Dead zones, the power button, the power plane and its balls, and the flip level's keys and buttons.
#include <gtest/gtest.h>

#include "ads/GameManager.h"
#include "core/Vocabulary.h"
#include "engine/Camera.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/UIText.h"
#include "flip/ButtonManager.h"
#include "flip/DeadScript.h"
#include "tests/flip/FlipGame.h"

namespace pf::test {
namespace {

// Plays the flip level fixture through lost balls, the power button, the plane's flight, power
// balls hitting the goal, and the restart and back keys. Each test builds its own FlipGame, acts
// through placed balls, direct button calls or key presses, runs frames so the scripts can react,
// and then counts objects by name, played clips and saved settings. The table suites run one body
// over several cases and take the case's name as the test's suffix. Sound counts add up over the
// whole life of a game, even across a scene load, so expected totals include everything played
// earlier in the same test.
ButtonManager& buttons(Game& g) {
    return *g.findObjectOfType<ButtonManager>();
}

// Starting stock of power-ups for one run, and whether the offer canvas should be showing after
// the sixth loss.
struct LossCase {
    const char* name;
    int powerUps;
    bool offered;
};

class Losses : public ::testing::TestWithParam<LossCase> {};

TEST_P(Losses, EverySixthLossOffersAVideoWhenNoPowerUpIsLeft) {
    const LossCase& k = GetParam();
    FlipGame g;
    g->settings().setInt(vocab::kPowerUps, k.powerUps);
    auto& zone = *g.obj("Dead Zone").getComponent<DeadScript>();
    Vec3 start = g.obj("Ball").position();
    g.ball(); // the ball has brought in the offer pop-up's holder
    GameObject& offer = *g->findObjectOfType<GameManager>()->OfferCanvas;
    std::vector<int> deads;
    for (int i = 0; i < 6; ++i) {
        EXPECT_FALSE(offer.activeSelf()) << "not before the sixth loss";
        g.place(g.obj("Dead Zone").position().xy());
        // Two frames are enough for the zone to take the ball, raise its counter and have the ball
        // destroyed, but far too few for the replacement to arrive.
        runFrames(*g, 2);
        deads.push_back(zone.deads);
        // ball() skips objects pending destruction and throws when no flip ball remains, so the
        // exception is the sign of a loss.
        EXPECT_THROW(g.ball(), std::runtime_error) << "the lost ball is gone with its hands";
        runSeconds(*g, 1.05);
        EXPECT_FALSE(g.script().balltapped) << "a new ball waits in its hands";
        EXPECT_LT(distance(g.ball().position(), start), 0.02f) << "at the start, settled in its hands";
        Vec3 cam = g->mainCamera()->gameObject().position();
        EXPECT_NEAR(cam.x, g.ball().position().x, 1e-4) << "back at the start, then following";
        EXPECT_EQ(cam.y, 1) << "as high as the box lets it";
    }
    // The counter is sampled after each loss: it climbs to 5 and wraps to 0 on the sixth, whether
    // or not the offer is shown.
    EXPECT_EQ(deads, (std::vector<int>{1, 2, 3, 4, 5, 0}));
    EXPECT_EQ(offer.activeSelf(), k.offered);
    EXPECT_EQ(g.played("lose"), 6);
}

INSTANTIATE_TEST_SUITE_P(Table, Losses,
                         ::testing::Values(LossCase{"NoPowerUpsLeft", 0, true},
                                           LossCase{"PowerUpsLeft", 2, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(DeadZone, ABallLostAfterThePassIsLeftAlone) {
    FlipGame g;
    g.script().Levelpaar();
    g.place(g.obj("Dead Zone").position().xy());
    // Longer than the wait for a replacement, so a ball wrongly counted as lost would show up in
    // the checks below.
    runSeconds(*g, 1.2);
    EXPECT_NO_THROW(g.ball());
    EXPECT_EQ(g.played("lose"), 0);
    EXPECT_EQ(g.count("Ball"), 1) << "no new ball";
}

TEST(PowerButton, SpendsOnePowerUpPerLoadOfTheScene) {
    FlipGame g;
    g->settings().setInt(vocab::kPowerUps, 2);
    runFrames(*g, 1);
    buttons(*g).btnPower();
    // The second press in the same load must cost nothing: the stock goes from 2 to 1, not to 0.
    buttons(*g).btnPower();
    runFrames(*g, 1);
    EXPECT_EQ(g->settings().getInt(vocab::kPowerUps), 1);
    EXPECT_EQ(g.count("Power Plane"), 1);
    EXPECT_EQ(g.played("teleport"), 1) << "PowerUp sounds once";
    EXPECT_EQ(g.obj("PowerUpsText").getComponent<UIText>()->text, "1");
    // Loading the scene again renews the button, while the settings and the record of played clips
    // carry on in the same game. That is why the stock continues from 1 and the sound count ends
    // at 2.
    g->loadSceneFileNow(fixture("scenes/flip_level.json"));
    runFrames(*g, 1);
    buttons(*g).btnPower();
    EXPECT_EQ(g->settings().getInt(vocab::kPowerUps), 0) << "a new load of the level may use one again";
    buttons(*g).btnPower();
    runFrames(*g, 1);
    EXPECT_EQ(g->settings().getInt(vocab::kPowerUps), 0);
    EXPECT_EQ(g.played("teleport"), 2);
}

TEST(PowerButton, WithNoPowerUpsNothingHappens) {
    FlipGame g;
    buttons(*g).btnPower();
    runFrames(*g, 1);
    EXPECT_EQ(g.count("Power Plane"), 0);
    EXPECT_EQ(g.played("teleport"), 0);
    // A press that finds no power-up leaves the flag set, so it does not use up the one press a
    // load allows.
    EXPECT_TRUE(buttons(*g).Power);
}

TEST(PowerPlane, FliesToTheUpperRightOfTheViewDroppingPowerBalls) {
    FlipGame g;
    g->settings().setInt(vocab::kPowerUps, 1);
    runFrames(*g, 1);
    buttons(*g).btnPower();
    g.script().comp = true; // no power ball ends the level while the plane is watched
    runFrames(*g, 1);
    GameObject& plane = g.obj("Power Plane");
    EXPECT_EQ(plane.localEulerAngles().z, 8);
    EXPECT_EQ(g.played("engine_drone"), 1) << "AirStrike";
    // With the frame after the press this is just under 0.2 s, before the first drop; the next
    // 0.06 s brings exactly one ball.
    runSeconds(*g, 0.18);
    EXPECT_EQ(g.count("Power Ball"), 0);
    runSeconds(*g, 0.06);
    ASSERT_EQ(g.count("Power Ball"), 1);
    GameObject& first = g.obj("Power Ball");
    EXPECT_LT(first.getComponent<Rigidbody2D>()->velocity().x, -7) << "thrown down and to the left";
    // Four more intervals of 0.13 s make 0.52 s, so one ball becomes five.
    runSeconds(*g, 0.52);
    EXPECT_EQ(g.count("Power Ball"), 5) << "one every 0.13 s";
    EXPECT_EQ(g.played("whoosh"), 0);
    // The flight is now about 1.57 s old, just past the 1.5 s at which the falling sound plays.
    runSeconds(*g, 0.8);
    EXPECT_EQ(g.played("whoosh"), 1) << "BallAirFall once, 1.5 s in";
    runSeconds(*g, 4);
    // With the camera at z -10, the offset of 9.99 puts the plane at z -0.01.
    Vec3 aim = g->mainCamera()->gameObject().position() + Vec3{8, 3.5f, 9.99f};
    EXPECT_EQ(plane.position(), aim) << "it waits ahead of the camera";
    // 2.5 s divided by 0.13 s is about 19.2, so no more than 20 balls can be alive together.
    EXPECT_LE(g.count("Power Ball"), 20) << "each lives 2.5 s at most";
}

// The goal's collider kind, and whether the hit should turn it red and leave a Hit Impact object.
struct GoalKind {
    const char* name;
    bool trigger;
    bool marked;
};

class PowerBallGoals : public ::testing::TestWithParam<GoalKind> {};

TEST_P(PowerBallGoals, APowerBallPassesTheLevelThroughASolidOrATriggerGoal) {
    const GoalKind& k = GetParam();
    FlipGame g;
    g.obj("Goal").getComponent<BoxCollider2D>()->setTrigger(k.trigger);
    g->instantiate(TemplateRef{&g->loadTemplate("flip_power_ball")}, Vec3{0.1f, -1.9f, 0}, Vec3{});
    // Stops on the frame the level is passed; if that never happens, 60 frames end the wait and
    // the next check fails.
    for (int i = 0; i < 60 && !g.script().comp; ++i)
        runFrames(*g, 1);
    EXPECT_TRUE(g.script().comp);
    EXPECT_TRUE(g.script().PowerComp);
    EXPECT_EQ(g.obj("Goal").getComponent<SpriteRenderer>()->color == Color::red(), k.marked);
    EXPECT_EQ(g.count("Hit Impact"), k.marked ? 1 : 0);
    EXPECT_EQ(g.played("win"), 1);
}

INSTANTIATE_TEST_SUITE_P(Table, PowerBallGoals,
                         ::testing::Values(GoalKind{"Solid", false, true}, GoalKind{"Trigger", true, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(PowerBall, DisappearsAtOnceOnTheCamerasObject) {
    FlipGame g;
    for (bool trigger : {true, false}) {
        GameObject& edge = g->createObject("Camera Edge");
        // The object has no camera component, so the tag and the collider are all the ball can
        // react to.
        edge.setTag(vocab::kMainCamera);
        edge.setPosition({2, -1});
        edge.addComponent<BoxCollider2D>().setTrigger(trigger);
        GameObject* ball =
            g->instantiate(TemplateRef{&g->loadTemplate("flip_power_ball")}, Vec3{2, -0.2f, 0}, Vec3{});
        // The Ref turns false once its object is destroyed, so it can still be tested after the
        // ball is gone, which the raw pointer could not.
        Ref<GameObject> kept = ball;
        for (int i = 0; i < 30 && kept; ++i)
            runFrames(*g, 1);
        EXPECT_FALSE(kept) << (trigger ? "trigger" : "solid");
        // Both rounds use the same spot, so this edge has to go before the next one, with the
        // other collider kind, takes its place.
        g->destroy(edge);
        runFrames(*g, 1);
    }
}

TEST(FlipButtons, TheCaptionRestartAndBackKey) {
    FlipGame g;
    EXPECT_EQ(g.obj("Caption").getComponent<UIText>()->text, "Level 1");
    buttons(*g).Restart();
    runFrames(*g, 1);
    EXPECT_EQ(g->activeSceneIndex(), vocab::buildIndexFromLevelNumber(1)) << "the same build position again";

    // The first game has been through a restart, so the back key gets a game of its own.
    FlipGame h;
    h.press(Key::Escape);
    EXPECT_EQ(h->activeSceneName(), vocab::kLevelSelectionScene);
    EXPECT_EQ(h->settings().getInt(vocab::kLevelNumber), 1);
}

} // namespace
} // namespace pf::test
