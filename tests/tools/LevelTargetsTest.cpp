// The level target table: one place that sets every level's difficulty band, balls, mechanisms and world.
#include <gtest/gtest.h>

#include <stdexcept>

#include "tools/LevelTargets.h"

namespace pf::test {
namespace {

// Ranges and worlds both run without a gap from level 1 to 14. The fault test below finds its
// places by exact text, so a change of spacing or key order here has to be repeated there.
const char* kSmall = R"({
  "seed": 5,
  "ranges": [
    {"from": 1, "to": 3, "generated": false, "p1": {"from": [0.1, 1], "to": [0.1, 1]}, "easy": [0.1, 1], "easyGaps": [9],
     "balls": [3, 3], "combine": [0, 0], "mechanisms": []},
    {"from": 4, "to": 14, "p1": {"from": [0.05, 0.1], "to": [0.01, 0.02]}, "easy": [0.08, 0.12], "easyGaps": [3, 5],
     "balls": [2, 4], "combine": [1, 2], "mechanisms": ["bomb", "fan"]}
  ],
  "worlds": [
    {"from": 1, "to": 10, "name": "Day", "background": "sky", "camera": "#8ec8eb"},
    {"from": 11, "to": 14, "name": "Night", "background": "sky_night", "camera": "#1d3557"}
  ]
})";

TEST(LevelTargets, BandsSlideDownARangeAndTheSawToothComesAtItsGaps) {
    auto t = LevelTargetTable::parse(kSmall, "small.json");
    EXPECT_EQ(t.lastLevel(), 14);
    struct Case {
        // Level 9 is halfway from 4 to 14, so its band is halfway too: the minimum goes from 0.05
        // to 0.01 and stands at 0.03, the maximum at 0.06. Level 13 is nine tenths along, giving
        // 0.014 and 0.028. The easy gaps 3 and 5 are used in turn, counted from just before the
        // range: 3 + 3 = 6, 6 + 5 = 11, 11 + 3 = 14. Easy levels take the fixed "easy" band
        // instead of the sliding one.
        int level;
        bool easy;
        double min, max;
    } cases[] = {{4, false, 0.05, 0.1}, {6, true, 0.08, 0.12}, {9, false, 0.03, 0.06}, {11, true, 0.08, 0.12},
                 {14, true, 0.08, 0.12}, {13, false, 0.014, 0.028}, {2, false, 0.1, 1}};
    for (const Case& c : cases) {
        LevelTargets l = t.targetsFor(c.level);
        EXPECT_EQ(l.easy, c.easy) << "level " << c.level;
        EXPECT_NEAR(l.p1.min, c.min, 1e-9) << "level " << c.level;
        EXPECT_NEAR(l.p1.max, c.max, 1e-9) << "level " << c.level;
    }
    EXPECT_FALSE(t.targetsFor(2).generated);
    EXPECT_EQ(t.targetsFor(10).world.name, "Day");
    EXPECT_EQ(t.targetsFor(11).world.background, "sky_night");
    EXPECT_EQ(t.targetsFor(7).mechanisms, (std::vector<std::string>{"bomb", "fan"}));
    // The table holds a single seed, yet neighbouring levels must get different ones from it.
    EXPECT_NE(t.targetsFor(7).seed, t.targetsFor(8).seed);
    EXPECT_THROW(t.targetsFor(15), std::out_of_range);
}

TEST(LevelTargets, AFaultNamesTheFileAndTheKey) {
    // Each case spoils one place in the valid table. Indices in the messages count from zero, so
    // `ranges[1]` is the second range; it must start at 4 because the first ends at 3.
    struct Case {
        const char* from;
        const char* to;
        const char* message;
    } cases[] = {
        {R"("seed": 5)", R"("seed": -1)", "small.json: key \"seed\""},
        {R"("easyGaps": [3, 5])", R"("easyGaps": [])", "key \"ranges[1].easyGaps\""},
        {R"("to": [0.01, 0.02])", R"("to": [0.03, 0.02])", "key \"ranges[1].p1.to\": min is above max"},
        {R"("fan"])", R"("fans"])", "key \"ranges[1].mechanisms[1]\": no mechanism is called \"fans\""},
        {R"({"from": 4, "to": 14, "p1")", R"({"from": 5, "to": 14, "p1")", "key \"ranges[1].from\": expected 4"},
        {R"("balls": [2, 4])", R"("balls": [4, 2])", "key \"ranges[1].balls\""},
        {R"("combine": [1, 2])", R"("combine": [1, 3])", "key \"ranges[1].combine\": asks for more"},
        {R"("camera": "#1d3557")", R"("camera": "navy")", "key \"worlds[1].camera\""},
        {R"("to": 14, "name")", R"("to": 13, "name")", "key \"worlds[1].to\""},
        {R"("easy": [0.08, 0.12])", R"("easy": [0.08, 0.12], "hard": 1)", "key \"ranges[1].hard\": unknown key"},
        {R"("name": "Night", )", "", "key \"worlds[1].name\": missing"},
    };
    for (const Case& c : cases) {
        std::string text = kSmall;
        auto at = text.find(c.from);
        // Guards against a case that no longer matches `kSmall`; `replace` would throw on `npos`.
        ASSERT_NE(at, std::string::npos) << c.from;
        // Only the first match is replaced, so a pattern takes in a neighbouring key where needed:
        // "to": 14 also occurs in the ranges, and the "name" after it picks the world.
        text.replace(at, std::string(c.from).size(), c.to);
        try {
            (void)LevelTargetTable::parse(text, "small.json");
            ADD_FAILURE() << "accepted: " << c.to;
        } catch (const std::runtime_error& e) {
            EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
        }
    }
}

TEST(LevelTargets, TheGameTableCoversEveryLevelAndItsCurveFallsRangeByRange) {
    auto t = LevelTargetTable::load(defaultLevelTargetsPath());
    EXPECT_EQ(t.lastLevel(), 306);
    struct Range {
        int from, to;
        double min, max;
    } ranges[] = {{1, 20, 0.08, 1.0}, {21, 100, 0.03, 0.10}, {101, 200, 0.015, 0.06}, {201, 255, 0.005, 0.04}};
    for (const Range& r : ranges) {
        int easy = 0, sinceEasy = 0;
        // Starts above any possible share, so the first level that is not easy passes whatever its
        // band.
        double previousMid = 2;
        for (int level = r.from; level <= r.to; ++level) {
            LevelTargets l = t.targetsFor(level);
            EXPECT_GE(l.p1.min, r.min - 1e-9) << "level " << level;
            EXPECT_LE(l.p1.max, r.max + 1e-9) << "level " << level;
            EXPECT_GE(l.minBalls, r.from > 20 ? 2 : 3) << "level " << level;
            EXPECT_LE(l.maxBalls, 4) << "level " << level;
            EXPECT_FALSE(l.world.name.empty());
            if (r.from > 20) {
                EXPECT_TRUE(l.generated) << "level " << level;
                if (l.easy) {
                    ++easy;
                    sinceEasy = 0;
                } else {
                    // Easy levels are left out of this comparison, as their band jumps up on
                    // purpose; the fall is checked from one harder level to the next.
                    double mid = (l.p1.min + l.p1.max) / 2;
                    EXPECT_LE(mid, previousMid + 1e-9) << "level " << level << ": harder levels get no easier";
                    previousMid = mid;
                    // Counts the harder levels since the last easy one or the start of the range,
                    // so ten in a row pass and an eleventh fails.
                    EXPECT_LT(++sinceEasy, 11) << "level " << level << ": an easier level comes every 5 to 10";
                }
            }
        }
        if (r.from > 20) {
            // Integer division gives the least number of easy levels: 8 for levels 21-100, 10 for
            // 101-200 and 5 for the 55 levels from 201 on.
            EXPECT_GE(easy, (r.to - r.from + 1) / 10) << "range " << r.from;
        }
    }
    for (int level = 256; level <= 306; ++level) EXPECT_FALSE(t.targetsFor(level).generated);
}

} // namespace
} // namespace pf::test
