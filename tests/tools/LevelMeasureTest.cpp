// Measuring a level: a shot wins when its last tin falls, the grid of pulls and its widest winning
// region, how two levels' winning pulls coincide, and replays of a stored solution with an error.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include <unistd.h>

#include "core/FingerArea.h"
#include "engine/AssetCache.h"
#include "tests/TestGame.h"
#include "tools/HumanPlay.h"
#include "tools/LevelMeasure.h"

namespace pf::test {
namespace {

std::string solutionText(const std::string& level) {
    std::ifstream in(gameAssets() + "/solutions/" + level + ".txt");
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

struct Measure : ::testing::Test {
    MeasureOptions o = [] {
        MeasureOptions m;
        m.assetsDir = gameAssets();
        m.assets = std::make_shared<AssetCache>(registry(), gameAssets());
        return m;
    }();
};

/// A map of `cols` × `rows` cells, winning where `pattern` (rows from the top) has an 'x'.
PullMap mapOf(const std::vector<std::string>& pattern, Vec2 from = {-1.2f, -2.6f}) {
    PullMap m;
    m.rig.found = true;
    m.rig.from = from;
    m.grid = 0.05;
    m.rows = static_cast<int>(pattern.size());
    m.cols = static_cast<int>(pattern[0].size());
    m.wins.assign(static_cast<size_t>(m.rows * m.cols), 0);
    for (int r = 0; r < m.rows; ++r)
        for (int c = 0; c < m.cols; ++c)
            m.wins[static_cast<size_t>(r * m.cols + c)] = pattern[static_cast<size_t>(m.rows - 1 - r)][static_cast<size_t>(c)] == 'x';
    return m;
}

TEST_F(Measure, TheStoredPullWinsInOneShotAndAPullIntoTheGroundDoesNot) {
    LevelRig rig = levelRig(registry(), o, "1");
    ASSERT_TRUE(rig.found);
    EXPECT_NEAR(rig.from.x, -1.2, 0.01);
    EXPECT_GT(rig.reach, 0.5f);
    EXPECT_FALSE(rig.taps);
    auto shots = readShots(solutionText("1"));
    ASSERT_EQ(shots.size(), 1u);
    EXPECT_TRUE(pullsWin(registry(), o, "1", rig, {shots[0].pull}));
    EXPECT_FALSE(pullsWin(registry(), o, "1", rig, {{0.3f, 0.9f}})) << "a shot down and back";
    EXPECT_FALSE(pullsWin(registry(), o, "1", rig, {{0.01f, 0.01f}})) << "too short to shoot";
}

TEST_F(Measure, TheGridCountsEveryAimingEndOnTheFingerAreaAndNothingElse) {
    o.grid = 0.2;
    PullMap map;
    double share = oneShotShare(registry(), o, "1", &map);
    const FingerArea a = fingerArea();
    ASSERT_EQ(map.wins.size(), static_cast<size_t>(map.cols * map.rows));
    int aiming = 0, winsOutside = 0;
    for (int row = 0; row < map.rows; ++row)
        for (int c = 0; c < map.cols; ++c) {
            const Vec2 end = map.end(c, row);
            if (isAimingEnd(map.rig, end)) {
                ++aiming;
                EXPECT_TRUE(a.contains(end - map.rig.camera));
            } else if (map.winsAt(c, row)) {
                ++winsOutside;
            }
        }
    EXPECT_EQ(map.aimed, aiming);
    EXPECT_EQ(winsOutside, 0);
    EXPECT_GT(map.winCount(), 0);
    EXPECT_DOUBLE_EQ(share, static_cast<double>(map.winCount()) / aiming);
    // The box reaches the finger area's left and bottom edges and stops just past the ball.
    EXPECT_NEAR(map.end(0, 0).x - map.rig.camera.x, a.left, 0.2);
    EXPECT_NEAR(map.end(0, 0).y - map.rig.camera.y, a.bottom, 0.2);
    EXPECT_LE(map.end(map.cols - 1, 0).x, map.rig.from.x + 0.1f + 1e-4f);
    // A pull that shoots backwards is no aiming end; a full pull down and to the left is.
    EXPECT_FALSE(isAimingEnd(map.rig, map.rig.from + Vec2{0.8f, -0.8f}));
    EXPECT_FALSE(isAimingEnd(map.rig, map.rig.from + Vec2{-0.1f, -0.1f}));
    EXPECT_TRUE(isAimingEnd(map.rig, map.rig.from + Vec2{-0.8f, -0.8f}));
}

TEST(PullMaps, TheWidestWinIsTheMiddleOfTheBiggestWinningPatch) {
    PullMap m = mapOf({".........",
                       ".xxxxx...",
                       ".xxxxx.x.",
                       ".xxxxx...",
                       ".xxxxx...",
                       ".xxxxx...",
                       "........."});
    auto w = widestWin(m);
    ASSERT_TRUE(w);
    EXPECT_NEAR(w->clearance, 0.15, 1e-9);
    EXPECT_FLOAT_EQ(w->end.x, m.end(3, 3).x);
    EXPECT_FLOAT_EQ(w->end.y, m.end(3, 3).y);
    EXPECT_FLOAT_EQ(w->pull.x, m.end(3, 3).x - m.rig.from.x);
    EXPECT_FALSE(widestWin(mapOf({"...", "..."})));
    // The grid's edge is as far as a finger goes: a patch against it is narrower.
    auto edge = widestWin(mapOf({"xxx.", "xxx.", "xxx."}));
    ASSERT_TRUE(edge);
    EXPECT_NEAR(edge->clearance, 0.1, 1e-9);
}

TEST(PullMaps, OverlapComparesThePullsNotThePlacesOnTheScreen) {
    PullMap a = mapOf({"xx..", "xx..", "...."});
    PullMap shifted = mapOf({".xx.", ".xx.", "...."}, {-1.15f, -2.6f}); // the same pulls from another ball
    PullMap half = mapOf({".xx.", ".xx.", "...."});
    PullMap none = mapOf({"....", "....", "...."});
    EXPECT_DOUBLE_EQ(pullOverlap(a, a), 1);
    EXPECT_DOUBLE_EQ(pullOverlap(a, shifted), 1);
    EXPECT_DOUBLE_EQ(pullOverlap(a, half), 0.5);
    EXPECT_DOUBLE_EQ(pullOverlap(a, none), 0);
}

TEST_F(Measure, ReplaysCountShotsAndStarsAndErrorsAreSampled) {
    Replay one = replaySolution(registry(), o, "1", solutionText("1"));
    EXPECT_TRUE(one.won);
    EXPECT_EQ(one.shots, 1);
    EXPECT_EQ(one.stars, 3);
    EXPECT_GT(one.clearedAt, 1.5);
    Replay nothing = replaySolution(registry(), o, "1", "");
    EXPECT_FALSE(nothing.won);
    EXPECT_EQ(nothing.stars, 0);
    auto shots = readShots(solutionText("1"));
    EXPECT_EQ(scriptOfShots(shots), "1.2000 shot -1.2000 -2.6099 -0.9630 -1.5411 0.3\n");
    EXPECT_DOUBLE_EQ(jitterRobustness(registry(), o, "1", shots, 0, 2), 1) << "no error, the same replay";
    double a = jitterRobustness(registry(), o, "1", shots, 20, 6);
    EXPECT_EQ(a, jitterRobustness(registry(), o, "1", shots, 20, 6)) << "seeded";
}

// A pull that sets off a bomb whose blast takes the last tins with it: the game says "GameOver",
// and so must every measure (the shot ends with no tin standing, which once counted as a win).
TEST(Bombs, ABlastThatClearsTheLastTinsIsNoWin) {
    namespace fs = std::filesystem;
    const fs::path dir = fs::temp_directory_path() / ("pinfall-bomb-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::copy(gameAssets(), dir, fs::copy_options::recursive);
    fs::copy_file(fixture("levels/bomb_clear.json"), dir / "scenes/115.json", fs::copy_options::overwrite_existing);
    MeasureOptions o;
    o.assetsDir = dir.string();
    o.assets = std::make_shared<AssetCache>(registry(), o.assetsDir);
    const std::string blast = "1.2000 shot 0.0000 -0.0026 -0.4375 -0.8111 0.3\n";
    LevelRig rig = levelRig(registry(), o, "115");
    ASSERT_TRUE(rig.found);
    EXPECT_FALSE(pullsWin(registry(), o, "115", rig, {readShots(blast)[0].pull}));
    Replay r = replaySolution(registry(), o, "115", blast);
    EXPECT_FALSE(r.won);
    EXPECT_EQ(r.stars, 0);
    EXPECT_EQ(jitterRobustness(registry(), o, "115", readShots(blast), 0, 1), 0);
    o.assets.reset();
    fs::remove_all(dir);
}

TEST(BlindPulls, TheCandidatesCoverTheAimingRangeAtThreeLengths) {
    auto c = blindPullCandidates();
    EXPECT_EQ(c.size(), 60u);
    for (Vec2 p : c) EXPECT_LE(p.x, 0.0f);
}

} // namespace
} // namespace pf::test
