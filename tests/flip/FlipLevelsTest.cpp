// Every flip level as it ships: everything the player needs is on the screen when the fingers may act,
// the mechanisms come in one at a time, and the two ways into a shared layout are the same level.
#include <gtest/gtest.h>

#include <set>

#include "core/Vocabulary.h"
#include "engine/Camera.h"
#include "flip/CameraFollow.h"
#include "flip/GravityScript.h"
#include "flip/ObstacleMove.h"
#include "flip/ObstacleRotate.h"
#include "flip/ObstacleScript.h"
#include "tests/flow/FlowGame.h"

namespace pf::test {
namespace {

// Loads the shipped flip scenes and measures them instead of playing them through. One suite waits
// out the opening pan in each scene and checks that the ball, the goal and the obstacles' whole
// drag areas lie within the touchable screen. Two further tests scan the sixty menu levels for
// their mechanisms and compare 51 of them with their numbered twins, object by object. The scene
// names come from here: \"Level 1\" to \"Level 60\" and 256 to 306, 111 in all, each run as a test
// of its own.
std::vector<std::string> flipScenes() {
    std::vector<std::string> out;
    for (int n = 1; n <= 60; ++n)
        out.push_back("Level " + std::to_string(n));
    for (int n = 256; n <= 306; ++n)
        out.push_back(std::to_string(n));
    return out;
}

// The three flags are later added up as 0 or 1 to tell how many mechanisms a level combines.
struct Seen {
    int obstacles = 0;
    bool hats = false, zones = false, spikes = false;
};

class FlipLevels : public ::testing::TestWithParam<std::string> {
  protected:
    FlowGame g{GetParam()};
};

TEST_P(FlipLevels, TheGoalAndEveryObstacleCanBeReachedFromTheRestingView) {
    CameraFollow* follow = g->findObjectOfType<CameraFollow>();
    ASSERT_TRUE(follow);
    // Stops as soon as the pan hands over to following; the limit of 240 frames turns a pan that
    // never ends into a failed assertion, not a hang.
    for (int i = 0; i < 240 && !follow->canMove; ++i)
        runFrames(*g, 1);
    ASSERT_TRUE(follow->canMove) << "the opening pan ends";
    // The view is judged from where the camera rests while following, so it gets two frames to
    // settle after the pan.
    runFrames(*g, 2);
    Vec2 cam = g->mainCamera()->gameObject().position().xy();
    // What a finger can reach: the screen below the HUD's top bar.
    const float halfW = 2.8125f, top = cam.y + 5 - 0.9f, bottom = cam.y - 5;
    // For a camera at (0, 1) this accepts x between -2.8125 and 2.8125 and y between -4 and 5.1;
    // the edges themselves do not count.
    auto reachable = [&](Vec2 p) { return std::abs(p.x - cam.x) < halfW && p.y < top && p.y > bottom; };
    GameObject* ball = g->find("Circle512X512");
    ASSERT_TRUE(ball);
    EXPECT_TRUE(reachable(ball->position().xy() + Vec2{0, 0.3f})) << "the ball can be tapped";
    std::set<std::string> names;
    // The drag area and the screen are both upright rectangles, so four reachable corners prove
    // that every point between them is reachable.
    auto checkBox = [&](GameObject& o, float x0, float x1, float y0, float y1) {
        for (Vec2 corner : {Vec2{x0, y0}, Vec2{x0, y1}, Vec2{x1, y0}, Vec2{x1, y1}})
            EXPECT_TRUE(reachable(corner))
                << o.name() << " may be dragged off the screen to " << corner.x << ", " << corner.y;
    };
    int obstacles = 0;
    g->forEachObject(
        [&](GameObject& o) {
            bool obstacle = false;
            if (auto* m = o.getComponent<ObstacleMove>())
                checkBox(o, m->xMin, m->xMax, m->yMin, m->yMax), obstacle = true;
            if (auto* s = o.getComponent<ObstacleScript>())
                checkBox(o, s->xMin, s->xMax, s->yMin, s->yMax), obstacle = true;
            // A turning obstacle brings no drag limits to check, so only its position is tested
            // below.
            if (o.getComponent<ObstacleRotate>()) obstacle = true;
            if (!obstacle) return;
            ++obstacles;
            EXPECT_TRUE(reachable(o.position().xy())) << o.name();
            // insert reports false for a name already in the set, which catches two obstacles
            // sharing one.
            EXPECT_TRUE(names.insert(o.name()).second) << "two obstacles named " << o.name();
        },
        false);
    EXPECT_GT(obstacles, 0);
    GameObject* goal = g->findWithTag(vocab::kGoal);
    ASSERT_TRUE(goal);
    EXPECT_TRUE(reachable(goal->position().xy())) << "the goal is in view";
}

// Test names may not contain spaces, so \"Level 12\" becomes \"Level12\"; it cannot clash with the
// purely numeric names.
INSTANTIATE_TEST_SUITE_P(Levels, FlipLevels, ::testing::ValuesIn(flipScenes()), [](const auto& info) {
    std::string n = info.param;
    std::erase(n, ' ');
    return n;
});

Seen whatIsIn(const std::string& scene) {
    FlowGame g(scene);
    Seen s;
    s.hats = !g->findAllWithTag(vocab::kHat).empty();
    s.zones = g->findObjectOfType<GravityScript>() != nullptr;
    g->forEachObject([&](GameObject& o) {
        // rfind from position 0 matches only at the start, so this is a prefix test.
        s.spikes |= o.name().rfind("Spikes ", 0) == 0;
        s.obstacles += o.getComponent<ObstacleMove>() || o.getComponent<ObstacleScript>() ||
                       o.getComponent<ObstacleRotate>();
    });
    return s;
}

TEST(FlipLevelSet, MechanismsComeInOneAtATimeBeforeTheyAreCombined) {
    for (int n = 1; n <= 60; ++n) {
        Seen s = whatIsIn("Level " + std::to_string(n));
        // Tens of levels: 1 to 10 give 0, 11 to 20 give 1, and 51 to 60 give 5. Group 0 has no
        // mechanism, groups 1 to 3 have one each, group 4 has spikes and one other, and group 5
        // has all three.
        int group = (n - 1) / 10;
        bool hats = group == 1, zones = group == 2, spikes = group == 3;
        if (group < 4) {
            EXPECT_EQ(s.hats, hats) << n;
            EXPECT_EQ(s.zones, zones) << n;
            EXPECT_EQ(s.spikes, spikes) << n;
        } else {
            EXPECT_TRUE(s.spikes) << n;
            EXPECT_EQ(s.hats + s.zones + s.spikes, group == 4 ? 2 : 3) << n;
        }
    }
}

TEST(FlipLevelSet, NumberedLevelsFrom256AreTheMenuLevelsUnderTheirOtherName) {
    for (int n = 1; n <= 51; ++n) {
        FlowGame menu("Level " + std::to_string(n));
        // Level 1 pairs with 256 and level 51 with 306, the last numbered scene.
        FlowGame numbered(std::to_string(255 + n));
        std::vector<Vec3> a, b;
        menu->forEachObject([&](GameObject& o) { a.push_back(o.position()); }, false);
        numbered->forEachObject([&](GameObject& o) { b.push_back(o.position()); }, false);
        EXPECT_GE(a.size(), b.size()) << n;
        // The menu version may hold extra objects, so only the common length is compared.
        // Positions are matched by visiting order, so any extras have to come after the shared
        // ones.
        a.resize(std::min(a.size(), b.size()));
        EXPECT_EQ(a, b) << "level " << n << " and " << 255 + n << " share their layout";
    }
}

} // namespace
} // namespace pf::test
