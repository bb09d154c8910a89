// The solver stores the best shot it finds: one shot before several, the middle of the widest winning
// patch, and the stars its replay earns, in the solution's first line.
#include <gtest/gtest.h>

#include "engine/AssetCache.h"
#include "tests/TestGame.h"
#include "tools/HumanPlay.h"
#include "tools/LevelMeasure.h"
#include "tools/LevelSolver.h"

namespace pf::test {
namespace {

TEST(LevelSolver, OneShotComesFirstAndItsPullIsInsideTheWinningPatch) {
    SolverOptions o;
    o.assetsDir = gameAssets();
    o.assets = std::make_shared<AssetCache>(registry(), gameAssets());
    o.scene = "1";
    o.oneShotGrid = 0.3;
    Solution s = solveLevel(registry(), o);
    // A fatal check, since the lines below index the first shot of the script.
    ASSERT_TRUE(s.found);
    EXPECT_EQ(s.shots, 1);
    EXPECT_EQ(s.stars, 3);
    EXPECT_GT(s.clearance, 0);
    auto shots = readShots(s.script);
    ASSERT_EQ(shots.size(), 1u);
    // The time has been written to the script and read back, so its text must keep enough digits
    // to give the same double.
    EXPECT_DOUBLE_EQ(shots[0].at, kFirstShotAt);
    // Pull ends a little off the stored one still win: it stands clear of the losing ones.
    MeasureOptions m;
    m.assetsDir = o.assetsDir;
    m.assets = o.assets;
    LevelRig rig = levelRig(registry(), m, "1");
    // The clearance is how far the pull stands from losing ones, so a nudge of half of it should
    // stay inside the patch. A clearance of 0.3 would give nudges of 0.15 left, right, up and
    // down.
    const float d = static_cast<float>(s.clearance) * 0.5f;
    for (Vec2 by : {Vec2{d, 0}, Vec2{-d, 0}, Vec2{0, d}, Vec2{0, -d}})
        EXPECT_TRUE(pullsWin(registry(), m, "1", rig, {shots[0].pull + by})) << by.x << ", " << by.y;
}

TEST(LevelSolver, TheFirstLineStatesShotsAndStars) {
    struct Case {
        std::string scene;
        int shots, stars;
        const char* line;
    };
    // The word for stars follows the number, "1 star" but "3 stars", while "shot(s)" stays as it
    // is for one or several.
    for (const Case& c : std::vector<Case>{{"30", 1, 3, "# Wins level 30 in 1 shot(s), 3 stars; found by pinfall-solve.\n"},
                                           {"75", 3, 1, "# Wins level 75 in 3 shot(s), 1 star; found by pinfall-solve.\n"}}) {
        EXPECT_EQ(solutionHeader(c.scene, c.shots, c.stars), c.line);
        EXPECT_EQ(recordedStars(std::string(c.line) + "1.2 shot 0 0 1 1\n"), c.stars);
    }
    // Stars of -1 mean unknown, and the header then leaves that part out; reading such a line
    // gives -1 again, which keeps it apart from a real count of 0.
    EXPECT_EQ(solutionHeader("Throw 1", 2, -1, "throw(s)"), "# Wins level Throw 1 in 2 throw(s); found by pinfall-solve.\n");
    EXPECT_EQ(recordedStars("# Wins level 30 in 1 shot(s); found by pinfall-solve.\n"), -1);
    EXPECT_EQ(recordedStars("# Wins Kick 1 in 2 kick(s), 2 stars: up the right\n"), -1) << "a bonus scene's own words";
    EXPECT_EQ(recordedStars("1.2 shot 0 0 1 1\n"), -1);
    // Shots and finder can be read from a header that states no stars, so each part is looked up
    // without needing the others.
    const std::string generated = "# Wins level 40 in 2 shot(s); found by pinfall-generate.\n1.2 shot 0 0 1 1\n";
    EXPECT_EQ(recordedShots(generated), 2);
    EXPECT_EQ(recordedStars(generated), -1);
    EXPECT_EQ(recordedFinder(generated), "pinfall-generate");
    EXPECT_EQ(solutionHeader("40", 2, 2, "shot(s)", "pinfall-generate"),
              "# Wins level 40 in 2 shot(s), 2 stars; found by pinfall-generate.\n");
    // A bonus scene's line has neither "level" nor "shot(s)", so its 2 kicks must not be taken for
    // 2 shots.
    EXPECT_EQ(recordedShots("# Wins Kick 1 in 2 kick(s), 2 stars\n"), -1);
}

} // namespace
} // namespace pf::test
