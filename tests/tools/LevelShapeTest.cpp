// A level's shape read from its scene: the mechanisms it uses, where its tins stand, and the two
// likenesses the level list is kept free of (a repeated formation, a near-twin).
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include <fmt/format.h>

#include "engine/AssetCache.h"
#include "tests/TestGame.h"
#include "tools/LevelShape.h"

namespace pf::test {
namespace {

// Each test gets a fresh fixture object, so the cache is new for each case and `dir` is worked out
// while the test is running, when `current_test_info()` has a test to name. Shipped levels and
// scenes written here both go through `readLevelShape`, so the two can be compared directly.
struct Shapes : ::testing::Test {
    AssetCache assets{registry(), gameAssets()};
    // Each case its own folder: ctest runs cases side by side.
    std::filesystem::path dir = std::filesystem::temp_directory_path() /
                                ("pinfall-level-shape-" +
                                 std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    void SetUp() override { std::filesystem::create_directories(dir); }
    void TearDown() override { std::filesystem::remove_all(dir); }

    LevelShape level(const std::string& n) { return readLevelShape(assets, gameAssets() + "/scenes/" + n + ".json"); }
    /// A scene of tins standing at these places; the second list goes under a shelf moved by `shelfAt`.
    LevelShape scene(const std::string& name, const std::vector<Vec2>& tins, Vec2 shelfAt = {},
                     const std::vector<Vec2>& onShelf = {}) {
        // Each tin's entry starts with a comma because the "Start" object is written ahead of this
        // text in the array.
        std::string objects;
        for (Vec2 p : tins) objects += fmt::format(R"(,{{"template": "pin", "position": [{}, {}]}})", p.x, p.y);
        std::string children;
        // Here the array starts empty, so the comma goes in only from the second child on; a
        // leading one would be invalid JSON.
        for (Vec2 p : onShelf)
            children += fmt::format(R"({}{{"template": "pin", "position": [{}, {}]}})", children.empty() ? "" : ",", p.x, p.y);
        if (!onShelf.empty())
            objects += fmt::format(R"(,{{"name": "Turned", "position": [{}, {}], "rotation": 90, "children": [{}]}})",
                                   shelfAt.x, shelfAt.y, children);
        const auto path = dir / (name + ".json");
        // The stream is a temporary, so the file is flushed and closed at the end of this
        // statement, before the next line reads it back.
        std::ofstream(path) << R"({"name": ")" << name << R"(", "objects": [{"name": "Start"})" << objects << "]}";
        return readLevelShape(assets, path.string());
    }
};

TEST_F(Shapes, MechanismsAreNamedByWhatPlacesThem) {
    struct Case {
        const char* level;
        std::vector<std::string> mechanisms;
    };
    // The vectors are compared element by element, so the order of the names counts as well as the
    // names. Level 1 pins down the plain case: no mechanisms gives an empty list.
    for (const Case& c : std::vector<Case>{{"1", {}},
                                           {"6", {"bombs"}},
                                           {"8", {"cannon", "switch"}},
                                           {"11", {"teleport"}},
                                           {"13", {"flipper", "hanging holder"}},
                                           {"15", {"fan", "hanging holder", "switch"}},
                                           {"18", {"door"}},
                                           {"19", {"spinner", "swaying shelf"}},
                                           {"20", {"rope"}}})
        EXPECT_EQ(level(c.level).mechanisms, c.mechanisms) << "level " << c.level;
}

TEST_F(Shapes, TinsInsideTemplatesAndTurnedParentsStandWhereTheGameHasThem) {
    LevelShape s = level("16"); // two tins on the delayed platform's plank
    ASSERT_EQ(s.tins.size(), 2u);
    EXPECT_NEAR(s.tins[0].x, 1.2, 1e-4);
    EXPECT_NEAR(s.tins[0].y, 1.233, 1e-4);
    // The parent is turned by 90 degrees, which takes the child's offset (0.5, 0) to (0, 0.5);
    // adding the parent's place (1, 1) gives (1, 1.5). Ignoring the turn would give (1.5, 1).
    LevelShape turned = scene("turned", {}, {1, 1}, {{0.5f, 0}});
    ASSERT_EQ(turned.tins.size(), 1u);
    EXPECT_NEAR(turned.tins[0].x, 1, 1e-5);
    EXPECT_NEAR(turned.tins[0].y, 1.5, 1e-5);
    EXPECT_FLOAT_EQ(turned.lowest, 1.5f);
}

TEST_F(Shapes, TheFormationIsTheTinsAroundTheirCentre) {
    LevelShape row = level("1");
    // The number before the colon is the count of tins, then come their offsets from the centre.
    // For a row at x 0.8, 1.3 and 1.8 the centre is 1.3, and the outer offsets of 0.5 are written
    // as 5.
    EXPECT_EQ(formationSignature(row), "3:-5,0;0,0;5,0");
    EXPECT_FLOAT_EQ(row.lowest, -0.867f);
    EXPECT_FLOAT_EQ(row.highest, -0.867f);
    // A scene without tins still has a signature, a zero count with nothing after it.
    EXPECT_EQ(formationSignature(scene("none", {})), "0:");
}

TEST_F(Shapes, ARowMovedIsTheSameFormationAndATwinOnlyWhenClose) {
    const std::vector<Vec2> row = {{0.8f, -0.867f}, {1.3f, -0.867f}, {1.8f, -0.867f}};
    // `spread` stretches the row about its middle tin at x = 1.3 before the shift is added. A
    // spread of 2 puts the outer tins at 0.3 and 2.3.
    auto moved = [&](Vec2 by, float spread = 1) {
        std::vector<Vec2> out;
        for (Vec2 p : row) out.push_back(Vec2{1.3f + (p.x - 1.3f) * spread, p.y} + by);
        return out;
    };
    LevelShape one = level("1");
    struct Case {
        const char* name;
        std::vector<Vec2> tins;
        bool formation, twin;
    };
    // The two likenesses are independent. "far" keeps the formation but stands elsewhere, so it is
    // no twin; "wider-near" moves the outer tins by only 0.25, so it is a twin with another
    // formation. "reversed" shows that the order of tins in the scene does not matter.
    for (const Case& c : std::vector<Case>{{"near", moved({0.25f, -0.1f}), true, true},
                                           {"far", moved({-2, 3}), true, false},
                                           {"wider", moved({0, 0}, 2.0f), false, false},
                                           {"wider-near", moved({0, 0}, 1.5f), false, true},
                                           {"two", {row[0], row[1]}, false, false},
                                           {"reversed", {row[2], row[1], row[0]}, true, true}}) {
        LevelShape s = scene(c.name, c.tins);
        EXPECT_EQ(sameFormation(one, s), c.formation) << c.name;
        // Asked both ways round, because the answer must not depend on which level comes first.
        EXPECT_EQ(sameFormation(s, one), c.formation) << c.name;
        EXPECT_EQ(areTwins(one, s), c.twin) << c.name;
    }
    // With no tins to pair up the distance is infinite, so no finite limit can count an empty
    // scene as close.
    EXPECT_TRUE(std::isinf(formationDistance(one, scene("empty", {}))));
}

} // namespace
} // namespace pf::test
