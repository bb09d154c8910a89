// The numbered levels played with the earlier slingshot: written by hand, aimed fairly, won by their
// recorded solutions (replayed with every other level's).
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>

#include "app/Startup.h"
#include "engine/platform/AdSdk.h"
#include "launchers/PlayerController.h"
#include "tests/TestGame.h"

namespace pf::test {
namespace {

const char* const kEarlyLevels[] = {"35", "75", "115", "155", "195", "235"};

class EarlyLevels : public ::testing::TestWithParam<const char*> {};

TEST_P(EarlyLevels, AreHandWrittenAndPlayedWithTheEarlierSlingshot) {
    std::ifstream f(gameAssets() + "/scenes/" + GetParam() + ".json");
    std::string text((std::istreambuf_iterator<char>(f)), {});
    EXPECT_EQ(text.find("Generated Level"), std::string::npos) << "the generator would write over it";

    auto g = makeGame(1, gameAssets());
    g->setErrorSink([](const std::string& m) { ADD_FAILURE() << m; });
    startGame(*g, GetParam());
    runFrames(*g, 2);
    PlayerController* pc = g->findObjectOfType<PlayerController>();
    ASSERT_NE(pc, nullptr);

    // The aim line ends at the pointer mirrored through the world origin: it points along the launch
    // only when the slingshot sits there.
    EXPECT_LT(pc->midPos.magnitude(), 1e-3f);

    // Full power is the ball at the end of its reach; the finger that holds it there stays on the
    // screen and above the banner, in every direction a shot can take.
    const float w = static_cast<float>(g->screenWidth()), h = static_cast<float>(g->screenHeight());
    const float banner = static_cast<float>(AdSdk::smartBannerHeight(g->screenWidth(), g->screenHeight()));
    for (int a = -10; a <= 90; a += 5) {
        float rad = static_cast<float>(a) * kDeg2Rad;
        Vec2 finger = pc->midPos - Vec2(std::cos(rad), std::sin(rad)) * pc->maxStretch;
        Vec2 s = g->worldToScreen(Vec3(finger));
        EXPECT_TRUE(s.x >= 0 && s.x <= w && s.y >= banner && s.y <= h)
            << "a full pull towards " << a << " degrees ends at screen (" << s.x << ", " << s.y << ")";
    }
}

INSTANTIATE_TEST_SUITE_P(Levels, EarlyLevels, ::testing::ValuesIn(kEarlyLevels),
                         [](const auto& info) { return std::string("Level") + info.param; });

} // namespace
} // namespace pf::test
