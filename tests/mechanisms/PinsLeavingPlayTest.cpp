// A pin that leaves play by any path comes off the pin count once, and the machines that should reach a
// resting pin do: a beam switching on over it, a bomb's blast next to it.
#include <gtest/gtest.h>

#include <functional>

#include "core/GameManagerNew.h"
#include "core/Pins.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/Collision2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "mechanisms/Bomb.h"
#include "tests/TestGame.h"

namespace pf::test {
namespace {

// The search keeps the first match: once `found` is set, the condition is false for later objects
// and `found` stays as it is. A missing name throws, so callers can use the reference without a
// null check and the failure names the object.
GameObject& named(Game& g, const std::string& name) {
    GameObject* found = nullptr;
    g.forEachObject([&](GameObject& o) { found = !found && o.name() == name ? &o : found; });
    if (!found) throw std::runtime_error("no object " + name);
    return *found;
}

/// Puts a pin somewhere with no gravity and lets it fall asleep there.
void restAt(Game& g, GameObject& pin, Vec2 at) {
    auto* rb = pin.getComponent<Rigidbody2D>();
    // Gravity goes off before the wait, since a pin that is still being pulled would not come to
    // rest in mid-air. The 0.8 s after it gives the body time to fall asleep.
    rb->setGravityScale(0);
    rb->setPosition(at);
    rb->setVelocity({0, 0});
    runSeconds(g, 0.8);
    // The cases need a body that is really asleep. ASSERT returns from this helper alone, so the
    // calling case still runs on after a failure.
    ASSERT_FALSE(rb->isAwake());
}

// One way for a pin to leave play: `act` drives the game until the pin is on its way out, and the
// test does the counting around it.
struct LeaveCase {
    const char* name;
    const char* scene;
    const char* pin;
    std::function<void(Game&, GameObject& pin)> act;
    bool gone;  ///< the pin is destroyed in the end
    bool moved; ///< something pushed it
};

class PinsLeavingPlay : public ::testing::TestWithParam<LeaveCase> {};

// The count is read before `act` and again three seconds after it. It must be lower by exactly
// one, so a pin that is never taken off fails, and so does one that is taken off by two paths.
TEST_P(PinsLeavingPlay, ComeOffTheCountOnceAndAreReachedAtRest) {
    const LeaveCase& k = GetParam();
    auto g = makeGame(1, gameAssets());
    g->loadSceneFileNow(fixture(std::string("scenes/") + k.scene + ".json"));
    runFrames(*g, 2);
    auto* gm = g->findComponentWithTag<GameManagerNew>("GameManager");
    const int before = gm->noOfPins;
    // A Ref turns false when its object is destroyed. `act` may destroy the pin, so a plain
    // pointer could not be tested afterwards.
    Ref<GameObject> pin = &named(*g, k.pin);
    Vec2 from = pin->position().xy();
    k.act(*g, *pin);
    // Read before the long run below, because by the end of that run the pin no longer exists.
    if (pin) from = pin->position().xy() - from;
    runSeconds(*g, 3.0);
    EXPECT_EQ(gm->noOfPins, before - 1) << "off the count, once";
    EXPECT_EQ(!pin, k.gone);
    if (k.moved) {
        EXPECT_GT(from.magnitude(), 0.05f) << "pushed";
    }
}

// The row names become test names through the lambda at the end, so they must be unique and made
// of letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Table, PinsLeavingPlay,
    ::testing::Values(LeaveCase{"DestroyedByALiveBeam", "mech_machines", "Doomed Pin",
                                [](Game& g, GameObject& pin) {
                                    // With gravity on, the pin falls by itself during the second
                                    // that follows.
                                    pin.getComponent<Rigidbody2D>()->setGravityScale(1);
                                    runSeconds(g, 1.0);
                                },
                                true, false},
                      LeaveCase{"AsleepWhereABlinkingBeamSwitchesOn", "mech_machines", "Doomed Pin",
                                [](Game& g, GameObject& pin) {
                                    // Two frames and 1.6 s put the clock at about 1.63 s, inside
                                    // the dark time. Resting takes 0.8 s, up to about 2.43 s, and
                                    // the last 0.3 s reaches about 2.73 s. The beam thus comes on
                                    // over a sleeping pin.
                                    runSeconds(g, 1.6); // the beam at (0, -2) is off from 1.5 s to 2.5 s
                                    restAt(g, pin, {0.3f, -2});
                                    runSeconds(g, 0.3);
                                },
                                true, false},
                      LeaveCase{"PastTheBoundary", "mech_hazards", "Stray Pin",
                                [](Game& g, GameObject& pin) {
                                    auto* gm = g.findComponentWithTag<GameManagerNew>("GameManager");
                                    int standing = gm->noOfPins;
                                    pin.getComponent<Rigidbody2D>()->setVelocity({0, 8});
                                    // Stepping one frame at a time stops the loop in the frame
                                    // where the count changes, or after 60 frames if it never
                                    // does.
                                    for (int i = 0; i < 60 && gm->noOfPins == standing; ++i)
                                        runFrames(g, 1);
                                    EXPECT_EQ(gm->noOfPins, standing - 1) << "as it leaves, not 1.5 s later";
                                    // Coming off the count and being destroyed are separate steps:
                                    // here the first has happened and the second has not been
                                    // asked for yet.
                                    EXPECT_FALSE(pin.pendingDestroy());
                                },
                                true, false},
                      LeaveCase{"KnockedAndThenPastTheBoundary", "mech_hazards", "Stray Pin",
                                [](Game& g, GameObject& pin) {
                                    // The knock is one way off the count and the boundary a second
                                    // one. Both happen to the same pin here, and the total must
                                    // still drop by one.
                                    pin.getComponent<Pins>()->ColorChange();
                                    runFrames(g, 2);
                                    pin.getComponent<Rigidbody2D>()->setVelocity({0, 8});
                                    runSeconds(g, 1.0);
                                },
                                true, false},
                      LeaveCase{"AsleepNextToABombThatGoesOff", "mech_hazards", "Stray Pin",
                                [](Game& g, GameObject& pin) {
                                    GameObject& bomb = named(g, "Bomb");
                                    // This is about 0.73 units from the bomb's centre, and the pin
                                    // is asleep before the bomb is set off.
                                    restAt(g, pin, bomb.position().xy() + Vec2{0.7f, 0.2f});
                                    GameObject& hitter = named(g, "Player Hitter");
                                    // The hit is made by hand and passed straight to the bomb, so
                                    // the hitter does not have to travel there and cannot knock
                                    // the pin on its way.
                                    Collision2D c;
                                    c.collider = hitter.getComponent<CircleCollider2D>();
                                    c.gameObject = &hitter;
                                    bomb.getComponent<Bomb>()->onCollisionEnter(c);
                                    runSeconds(g, 0.3);
                                },
                                true, true}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace pf::test
