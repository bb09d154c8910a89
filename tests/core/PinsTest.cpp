// Pins and holders: how a pin is knocked and counted down, and how a holder breaks.
#include <gtest/gtest.h>

#include "core/GameManagerNew.h"
#include "core/PinHolder.h"
#include "core/Pins.h"
#include "engine/audio/AudioSystem.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Collision2D.h"
#include "engine/physics/FixedJoint2D.h"
#include "engine/physics/HingeJoint2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/SpriteRenderer.h"
#include "mechanisms/CircularMotion.h"
#include "tests/TestGame.h"

namespace pf::test {
namespace {

// The one frame in SetUp gives the pins time to add themselves to the manager, so each test starts
// with a count of 3. `gm` points into `game` and goes with it.
class PinsScene : public ::testing::Test {
  protected:
    void SetUp() override {
        game = makeGame(1, gameAssets());
        game->loadSceneFileNow(fixture("scenes/pins.json"));
        runFrames(*game, 1);
        gm = game->findComponentWithTag<GameManagerNew>("GameManager");
    }
    int count(const std::string& name) {
        int n = 0;
        game->forEachObject([&](GameObject& o) { n += o.name() == name; });
        return n;
    }
    std::unique_ptr<Game> game;
    GameManagerNew* gm = nullptr;
};

TEST_F(PinsScene, EveryPinAddsItselfOnce) {
    EXPECT_EQ(gm->noOfPins, 3);
}

// ColorChange may be called again before a frame has run, as when several bodies touch a pin at
// once. The count must still drop by one, from 3 to 2.
TEST_F(PinsScene, APinKnockedSeveralTimesBeforeTheNextFrameIsCountedDownOnce) {
    auto* pin = game->find("Standing Pin")->getComponent<Pins>();
    pin->ColorChange();
    pin->ColorChange();
    pin->ColorChange();
    runFrames(*game, 3);
    EXPECT_EQ(gm->noOfPins, 2);
    EXPECT_TRUE(pin->dead);
}

// `by` names the scene object that strikes. The ball knocks a pin at any speed, here even at 0.1,
// while another body has to reach the pin's minForce.
struct ContactCase {
    const char* name;
    const char* by;
    float speed;
    bool knocked;
};

// PinsScene brings the loaded scene and WithParamInterface adds GetParam, so the table runs on the
// same fixture as the plain tests.
class PinHits : public PinsScene, public ::testing::WithParamInterface<ContactCase> {};

TEST_P(PinHits, OneContactGivesAtMostOneEffectAndOneSound) {
    const ContactCase& k = GetParam();
    game->audio().clearPlayed();
    auto* pin = game->find("Standing Pin")->getComponent<Pins>();
    GameObject* by = game->find(k.by);
    // The contact is made by hand and passed straight to the pin, so the speed is exactly the one
    // in the table and the physics has no say in it.
    Collision2D c;
    c.collider = by->getComponent<Collider2D>();
    c.gameObject = by;
    c.relativeVelocity = {k.speed, 0};
    const Vec2 at[] = {pin->gameObject().position().xy()};
    c.contacts = at;
    pin->onCollisionEnter(c);
    runFrames(*game, 1);
    EXPECT_EQ(pin->dead, k.knocked);
    EXPECT_EQ(count("Hit Effect"), k.knocked ? 1 : 0);
    auto s = game->audio().played();
    EXPECT_EQ(std::count(s.begin(), s.end(), "hit"), k.knocked ? 1 : 0);
}

// The pin template's minForce is 1.2.
INSTANTIATE_TEST_SUITE_P(Table, PinHits,
                         ::testing::Values(ContactCase{"TheBallSlowly", "Dropper", 0.1f, true},
                                           ContactCase{"TheBallHard", "Dropper", 5.0f, true},
                                           ContactCase{"AnythingHard", "Ground", 5.0f, true},
                                           ContactCase{"AnythingSoftly", "Ground", 1.0f, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(PinsScene, APinFallingIntoDownTurnsRedWithoutEffectOrSound) {
    game->audio().clearPlayed();
    auto* sr = game->find("Falling Pin")->getComponent<SpriteRenderer>();
    // The limit of 120 frames keeps a pin that never turns red from hanging the test.
    for (int i = 0; i < 120 && sr->color != Color::red(); ++i)
        runFrames(*game, 1);
    EXPECT_EQ(sr->color, Color::red());
    // The colour changes first and the count follows, so one more frame runs before the count is
    // read.
    runFrames(*game, 1);
    EXPECT_EQ(gm->noOfPins, 2);
    // Another second leaves time for an effect or a sound that comes late.
    runSeconds(*game, 1.0);
    EXPECT_EQ(count("Hit Effect"), 0);
    auto s = game->audio().played();
    EXPECT_EQ(std::find(s.begin(), s.end(), "hit"), s.end());
}

TEST_F(PinsScene, AKnockedPinFadesAfterItsDelayAndIsDestroyed) {
    game->find("Standing Pin")->getComponent<Pins>()->ColorChange();
    // A Ref turns false once its object is destroyed, where a plain pointer would be left
    // dangling.
    Ref<GameObject> pin = game->find("Standing Pin");
    runSeconds(*game, 1.9); // fadeAfter 2 in the pin template
    EXPECT_TRUE(pin);
    // This brings the time to 3.9 s. The fade begins at 2 s and takes 83 / 60, about 1.4 s, so the
    // pin is gone by about 3.4 s.
    runSeconds(*game, 2.0);
    EXPECT_FALSE(pin) << "83 fade steps at 60 frames per second take about 1.4 s";
}

TEST_F(PinsScene, AHolderHitByTheBallBreaksOnceAndDropsItsPin) {
    GameObject* holder = game->find("Holder");
    ASSERT_NE(holder->getComponent<FixedJoint2D>(), nullptr);
    // The pin is fetched while it is still the holder's child, since child(0) is no longer there
    // after the break. The pointer is read again after 3 s, which must stay shorter than the time
    // a knocked pin takes to wait, fade and be destroyed.
    auto* hanging = holder->child(0)->getComponent<Pins>();
    // Turning gravity on is what lets the ball drop onto the holder.
    game->find("Dropper")->getComponent<Rigidbody2D>()->setGravityScale(1);
    runSeconds(*game, 3.0);
    EXPECT_EQ(holder->getComponent<FixedJoint2D>(), nullptr);
    EXPECT_EQ(count("Break Effect"), 1) << "one effect, however often the ball touches it again";
    EXPECT_TRUE(hanging->dead) << "its hanging pin is knocked";
    EXPECT_EQ(holder->childCount(), 0) << "its children are let go";
}

/// A body striking a standing pin or a holder from above, at a speed given as a share of the target's
/// threshold (`minForce` of a pin, `minVelocity` of a holder).
struct HitCase {
    // `ball` gives the striker the Player tag, and `share` scales the target's own threshold, so
    // the table holds even if the thresholds in the scene are changed.
    const char* name;
    const char* target;
    bool ball;
    float share;
    bool knocked;
};

// GoogleTest finds this function through the type's namespace and prints the name of the case
// instead of its raw bytes.
void PrintTo(const HitCase& k, std::ostream* os) {
    *os << k.name;
}

class Hits : public ::testing::TestWithParam<HitCase> {};

TEST_P(Hits, KnockOrBreakByTheBallOrByTheSpeed) {
    const HitCase& k = GetParam();
    auto game = makeGame(1, gameAssets());
    game->loadSceneFileNow(fixture("scenes/pin_hits.json"));
    runFrames(*game, 1);
    GameObject& target = *game->find(k.target);
    auto* pin = target.getComponent<Pins>();
    // A target without Pins is taken to be a holder, so it must have a PinHolder.
    float threshold = pin ? pin->minForce : target.getComponent<PinHolder>()->minVelocity;
    GameObject& striker = *game->find("Striker");
    if (k.ball) striker.setTag("Player");
    auto& rb = *striker.getComponent<Rigidbody2D>();
    // The striker starts half a unit above the target and moves straight down. With a minForce of
    // 1.2, a share of 0.99 makes it arrive at 1.188.
    rb.setPosition(target.position().xy() + Vec2(0, 0.5f));
    rb.setVelocity({0, -threshold * k.share}); // nothing slows it: the contact sees exactly this speed
    // The slow cases need this long: a quarter of 1.2 is 0.3 units a second, which covers 0.45
    // units in 1.5 s.
    runSeconds(*game, 1.5);
    // A knocked pin is marked dead, while a broken holder is known by the loss of its fixed joint.
    bool knocked = pin ? pin->dead : target.getComponent<FixedJoint2D>() == nullptr;
    EXPECT_EQ(knocked, k.knocked);
}

// The two thresholds differ at the limit itself: a pin is knocked at exactly minForce, but a
// holder breaks only above minVelocity.
INSTANTIATE_TEST_SUITE_P(
    Table, Hits,
    ::testing::Values(HitCase{"TheBallKnocksAPinAtAnySpeed", "Pin", true, 0.25f, true},
                      HitCase{"AHitBelowMinForceLeavesThePin", "Pin", false, 0.99f, false},
                      HitCase{"AHitAtMinForceKnocksThePin", "Pin", false, 1.0f, true},
                      HitCase{"TheBallBreaksAHolderAtAnySpeed", "Holder", true, 0.25f, true},
                      HitCase{"AHitAtMinVelocityLeavesTheHolder", "Holder", false, 1.0f, false},
                      HitCase{"AHitAboveMinVelocityBreaksTheHolder", "Holder", false, 1.01f, true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(HingedPins, OnAMovingHolderHitDirectlyTheyDropLooseAndTheHolderStops) {
    auto game = makeGame(1, gameAssets());
    game->loadSceneFileNow(fixture("scenes/pin_hits.json"));
    runFrames(*game, 10);
    GameObject& holder = *game->find("Moving Holder");
    // The pin and the string are held by Ref because the hit may destroy them; the holder stays
    // and is used to the end.
    Ref<GameObject> pin = game->find("Hanging Pin");
    Ref<GameObject> string = game->find("String");
    ASSERT_TRUE(pin && string && holder.getComponent<FixedJoint2D>());
    GameObject& striker = *game->find("Striker");
    striker.setTag("Player");
    auto& rb = *striker.getComponent<Rigidbody2D>();
    // From half a unit to the left at 3 units a second, the striker covers the distance in about
    // 0.17 s, well within the 0.3 s that follow.
    rb.setPosition(pin->position().xy() + Vec2(-0.5f, 0));
    rb.setVelocity({3, 0});
    runSeconds(*game, 0.3);
    ASSERT_TRUE(pin->getComponent<Pins>()->dead);
    EXPECT_EQ(pin->parent(), nullptr) << "it drops loose";
    EXPECT_EQ(pin->getComponent<HingeJoint2D>(), nullptr);
    EXPECT_EQ(holder.getComponent<FixedJoint2D>(), nullptr);
    EXPECT_FALSE(string) << "the holder's second child goes";
    EXPECT_EQ(holder.getComponent<CircularMotion>(), nullptr);
    // Both positions are taken after the hit, so what is compared is only the half second that
    // follows. A free fall at 9.81 covers about 1.2 units in that time, so a drop of 0.5 leaves
    // plenty of room.
    Vec3 at = holder.position();
    float pinY = pin->position().y;
    runSeconds(*game, 0.5);
    EXPECT_EQ(holder.position(), at) << "the holder stopped";
    EXPECT_LT(pin->position().y, pinY - 0.5f) << "the pin falls";
}

} // namespace
} // namespace pf::test
