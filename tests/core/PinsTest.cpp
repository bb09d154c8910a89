// Pins and holders: how a pin is knocked and counted down, and how a holder breaks.
#include <gtest/gtest.h>

#include "core/GameManagerNew.h"
#include "core/Pins.h"
#include "engine/audio/AudioSystem.h"
#include "engine/physics/FixedJoint2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/SpriteRenderer.h"
#include "tests/TestGame.h"

namespace pf::test {
namespace {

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

TEST_F(PinsScene, EveryPinAddsItselfOnce) { EXPECT_EQ(gm->noOfPins, 3); }

TEST_F(PinsScene, APinKnockedSeveralTimesBeforeTheNextFrameIsCountedDownOnce) {
    auto* pin = game->find("Standing Pin")->getComponent<Pins>();
    pin->ColorChange();
    pin->ColorChange();
    pin->ColorChange();
    runFrames(*game, 3);
    EXPECT_EQ(gm->noOfPins, 2);
    EXPECT_TRUE(pin->dead);
}

TEST_F(PinsScene, APinFallingIntoDownTurnsRedWithoutEffectOrSound) {
    game->audio().clearPlayed();
    auto* sr = game->find("Falling Pin")->getComponent<SpriteRenderer>();
    for (int i = 0; i < 120 && sr->color != Color::red(); ++i) runFrames(*game, 1);
    EXPECT_EQ(sr->color, Color::red());
    runFrames(*game, 1);
    EXPECT_EQ(gm->noOfPins, 2);
    runSeconds(*game, 1.0);
    EXPECT_EQ(count("Hit Effect"), 0);
    auto s = game->audio().played();
    EXPECT_EQ(std::find(s.begin(), s.end(), "hit"), s.end());
}

TEST_F(PinsScene, AKnockedPinFadesAfterItsDelayAndIsDestroyed) {
    game->find("Standing Pin")->getComponent<Pins>()->ColorChange();
    Ref<GameObject> pin = game->find("Standing Pin");
    runSeconds(*game, 1.9); // fadeAfter 2 in the pin template
    EXPECT_TRUE(pin);
    runSeconds(*game, 2.0);
    EXPECT_FALSE(pin) << "83 fade steps at 60 frames per second take about 1.4 s";
}

TEST_F(PinsScene, AHolderHitByTheBallBreaksOnceAndDropsItsPin) {
    GameObject* holder = game->find("Holder");
    ASSERT_NE(holder->getComponent<FixedJoint2D>(), nullptr);
    auto* hanging = holder->child(0)->getComponent<Pins>();
    game->find("Dropper")->getComponent<Rigidbody2D>()->setGravityScale(1);
    runSeconds(*game, 3.0);
    EXPECT_EQ(holder->getComponent<FixedJoint2D>(), nullptr);
    EXPECT_EQ(count("Break Effect"), 1) << "one effect, however often the ball touches it again";
    EXPECT_TRUE(hanging->dead) << "its hanging pin is knocked";
    EXPECT_EQ(holder->childCount(), 0) << "its children are let go";
}

} // namespace
} // namespace pf::test
