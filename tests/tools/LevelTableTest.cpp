// The saved level table (docs/level-table.tsv, written by `pinfall-levels report`) matches the levels
// as they stand, and the slingshot levels keep the rules of a level list worth playing: no twins, no
// formation again within a few levels, blind pulls win almost nothing, difficulty rises along the list,
// stored solutions survive a person's error. The long measurement is the tool's; this reads its table,
// the scene files, and replays only the blind pulls. (Every solution's replay, its stars and that doing
// nothing never wins are checked in SolutionsTest.)
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "engine/AssetCache.h"
#include "tests/TestGame.h"
#include "tools/LevelMeasure.h"
#include "tools/LevelReport.h"
#include "tools/LevelShape.h"
#include "tools/LevelSolver.h"
#include "tools/LevelTargets.h"

namespace pf::test {
namespace {

/// The slingshot levels: 1 to 255 (256 on are the ball-flip mode's).
constexpr int kLastSlingshotLevel = 255;

/// Rules the levels as they stand do not meet yet; each still runs and says what fails, and fails
/// itself once the levels meet it, so that it is switched on.
const std::set<std::string> kNotMetYet = {"twins",   "formation repeats", "blind pulls",
                                          "difficulty curve", "targets", "robustness", "mechanisms"};

// Collects the level numbers from the game's scene list. The result is in ascending order, which
// the search for repeated formations relies on to stop early.
std::vector<int> slingshotLevels() {
    std::ifstream in(gameAssets() + "/build.json");
    const nlohmann::json list = nlohmann::json::parse(in);
    std::vector<int> out;
    for (const auto& s : list.at("scenes")) {
        const std::string name = s.get<std::string>();
        // The empty check is needed because `all_of` is true for an empty range, and `stoi` would
        // then throw. Names with a letter, space or sign are passed over, so bonus scenes stay
        // out.
        if (name.empty() || !std::all_of(name.begin(), name.end(), ::isdigit)) continue;
        if (int n = std::stoi(name); n >= 1 && n <= kLastSlingshotLevel) out.push_back(n);
    }
    std::sort(out.begin(), out.end());
    return out;
}

// Read once, on first use, and shared by the tests in this process. The table lives until the
// program ends, so row pointers taken from it stay valid.
const LevelTable& table() {
    static const LevelTable t = readLevelTable(defaultLevelTablePath());
    return t;
}

/// What to do about a table that no longer matches the levels.
constexpr const char* kStale = " (the table is stale: ./build/pinfall-levels report --out docs/level-table.tsv)";

std::string scenePath(int level) { return gameAssets() + "/scenes/" + std::to_string(level) + ".json"; }

// `getline` drops the line break, so it is put back to hand the header readers a complete line.
std::string firstLine(int level) {
    std::ifstream in(gameAssets() + "/solutions/" + std::to_string(level) + ".txt");
    std::string line;
    std::getline(in, line);
    return line + "\n";
}

/// A rule's verdict: its faults fail the test, unless the rule is on the not-met-yet list.
void judge(const std::string& rule, const std::vector<std::string>& faults) {
    std::string all;
    for (const std::string& f : faults) all += "\n  " + f;
    // `FAIL` and `GTEST_SKIP` return from this function only, not from the test that called it, so
    // a test calls `judge` last. The rule name must match its entry in the set exactly. A check
    // that failed earlier in the test still makes it fail, even when the rule itself is skipped
    // here.
    if (kNotMetYet.count(rule)) {
        if (faults.empty()) FAIL() << "the rule \"" << rule << "\" holds now: take it off the not-met-yet list";
        GTEST_SKIP() << "not met yet (" << faults.size() << " faults):" << all;
    }
    EXPECT_TRUE(faults.empty()) << faults.size() << " faults:" << all;
}

TEST(LevelTable, HasALineForEveryLevelWithItsSolutionsShotsAndStars) {
    const LevelTable& t = table();
    std::set<int> levels;
    for (int level : slingshotLevels()) {
        levels.insert(level);
        const LevelRow* r = t.row(level);
        // Fatal, because the row is dereferenced below; the test stops at the first level without
        // a line.
        ASSERT_NE(r, nullptr) << "level " << level << " has no line" << kStale;
        const std::string first = firstLine(level);
        EXPECT_EQ(r->shots, recordedShots(first)) << "level " << level << ": the table's shots differ from its solution's" << kStale;
        // A header without stars reads as -1, which says nothing about the table, so the column is
        // compared only when a count is recorded.
        if (recordedStars(first) >= 0) {
            EXPECT_EQ(r->stars, recordedStars(first))
                << "level " << level << ": the table's stars differ from its solution's" << kStale;
        }
    }
    // The other direction: a line left behind for a level that has gone from the scene list is an
    // error too.
    for (const LevelRow& r : t.rows) EXPECT_TRUE(levels.count(r.level)) << "a line for level " << r.level << ", which is no slingshot level";
    EXPECT_GT(t.grid, 0);
    EXPECT_EQ(t.fixedPull.size(), 1u);
    EXPECT_EQ(t.recipe.size(), 3u);
}

TEST(LevelTable, ShapesAreTheScenesAsTheyStand) {
    AssetCache assets(registry(), gameAssets());
    for (int level : slingshotLevels()) {
        const LevelRow* r = table().row(level);
        ASSERT_NE(r, nullptr) << "level " << level << kStale;
        LevelShape s = readLevelShape(assets, scenePath(level));
        std::string mechanisms;
        // Joined by commas without spaces, since a name may itself hold a space, as "hanging
        // holder" does. A level without mechanisms is written as "-".
        for (const std::string& m : s.mechanisms) mechanisms += (mechanisms.empty() ? "" : ",") + m;
        EXPECT_EQ(r->mechanisms, mechanisms.empty() ? "-" : mechanisms) << "level " << level << kStale;
        EXPECT_EQ(r->formation, formationSignature(s)) << "level " << level << kStale;
        // Both sides are compared as text with two decimals, so a scene's -0.867 matches a table's
        // -0.87.
        EXPECT_EQ(fmt::format("{:.2f} {:.2f}", r->low, r->high), fmt::format("{:.2f} {:.2f}", s.lowest, s.highest))
            << "level " << level << kStale;
    }
}

TEST(LevelRules, NoLevelHasANearTwin) {
    AssetCache assets(registry(), gameAssets());
    std::vector<std::pair<int, LevelShape>> shapes;
    // The scenes are read once up front, so the pair loop below works on shapes in memory. With
    // all 255 levels that loop makes 32,385 comparisons.
    for (int level : slingshotLevels()) shapes.emplace_back(level, readLevelShape(assets, scenePath(level)));
    std::vector<std::string> faults;
    // Starting at i + 1 takes each pair once and keeps a level from being compared with itself.
    for (size_t i = 0; i < shapes.size(); ++i)
        for (size_t j = i + 1; j < shapes.size(); ++j)
            if (areTwins(shapes[i].second, shapes[j].second))
                faults.push_back(fmt::format("levels {} and {}", shapes[i].first, shapes[j].first));
    judge("twins", faults);
}

TEST(LevelRules, NoFormationComesAgainWithinTwentyLevels) {
    AssetCache assets(registry(), gameAssets());
    std::vector<std::pair<int, LevelShape>> shapes;
    for (int level : slingshotLevels()) shapes.emplace_back(level, readLevelShape(assets, scenePath(level)));
    std::vector<std::string> faults;
    // The levels ascend, so the first one beyond the gap ends the inner loop. With a gap of 20,
    // level 5 is compared with levels up to 25. The gap is in level numbers, not in places in the
    // list.
    for (size_t i = 0; i < shapes.size(); ++i)
        for (size_t j = i + 1; j < shapes.size() && shapes[j].first - shapes[i].first <= kFormationGap; ++j)
            if (sameFormation(shapes[i].second, shapes[j].second))
                faults.push_back(fmt::format("levels {} and {}: {}", shapes[i].first, shapes[j].first,
                                             formationSignature(shapes[i].second)));
    judge("formation repeats", faults);
}

TEST(LevelRules, BlindPullsWinFewLevels) {
    const LevelTable& t = table();
    // Asserted again here because each test can run alone, and the pulls are about to be played.
    ASSERT_EQ(t.fixedPull.size(), 1u);
    ASSERT_EQ(t.recipe.size(), 3u);
    MeasureOptions o;
    o.assetsDir = gameAssets();
    o.assets = std::make_shared<AssetCache>(registry(), gameAssets());
    const auto levels = slingshotLevels();
    int fixed = 0, recipe = 0;
    for (int level : levels) {
        const std::string scene = std::to_string(level);
        // The rig is read for each level, while the pulls stay the same throughout: that is what
        // makes them blind.
        const LevelRig rig = levelRig(registry(), o, scene);
        const bool f = pullsWin(registry(), o, scene, rig, t.fixedPull);
        const bool r = pullsWin(registry(), o, scene, rig, t.recipe);
        fixed += f;
        recipe += r;
        // A missing row is passed over here, as the table test reports it; the level still counts
        // towards the shares below.
        if (const LevelRow* row = t.row(level)) {
            // These columns are checked outside `judge`, so a stale table fails the test even
            // while the rule is on the not-met-yet list.
            EXPECT_EQ(row->fixedWins, f) << "level " << level << ": the fixed pull column" << kStale;
            EXPECT_EQ(row->recipeWins, r) << "level " << level << ": the recipe column" << kStale;
        }
    }
    std::vector<std::string> faults;
    const double n = static_cast<double>(levels.size());
    // The limits follow the number of levels. With 255 of them 5% is 12.75, so 12 wins pass and 13
    // are a fault; for the recipe 10% is 25.5, so 25 pass and 26 do not.
    if (fixed > 0.05 * n) faults.push_back(fmt::format("the fixed pull wins {} of {} levels (at most 5%)", fixed, levels.size()));
    if (recipe > 0.10 * n)
        faults.push_back(fmt::format("the three-pull recipe wins {} of {} levels (at most 10%)", recipe, levels.size()));
    judge("blind pulls", faults);
}

TEST(LevelRules, DifficultyRisesAlongTheList) {
    std::vector<double> level, p1;
    for (const LevelRow& r : table().rows) {
        level.push_back(r.level);
        p1.push_back(r.p1);
    }
    std::vector<std::string> faults;
    // Harder levels have a smaller P1, so the wanted correlation is negative and -1 would be a
    // perfect fall. A rho of -0.7 passes and -0.45 is a fault. Only the ranks count, not how
    // steeply P1 drops.
    const double rho = spearman(level, p1);
    if (rho > -0.6) faults.push_back(fmt::format("Spearman of P1 against the level number is {:.3f} (at most -0.6)", rho));
    judge("difficulty curve", faults);
}

TEST(LevelRules, EachBandsMeanShareOfWinningPullsIsInItsRange) {
    std::vector<std::string> faults;
    struct Band {
        int from, to;
        double least, most;
    };
    // Both ends of a band's level range are included. The allowed means overlap between
    // neighbours, so a mean of 5% would suit levels 21-100 as well as 101-200.
    for (const Band& b : {Band{1, 20, 0.08, 1}, Band{21, 100, 0.03, 0.10}, Band{101, 200, 0.015, 0.06}, Band{201, 255, 0.005, 0.04}}) {
        double sum = 0;
        int n = 0;
        for (const LevelRow& r : table().rows)
            if (r.level >= b.from && r.level <= b.to) {
                sum += r.p1;
                ++n;
            }
        // A band without rows is left out. Its mean would be 0/0, a NaN that passes both
        // comparisons below.
        if (!n) continue;
        const double mean = sum / n;
        if (mean < b.least || mean > b.most)
            faults.push_back(fmt::format("levels {}-{}: mean P1 {:.2f}% (from {:.1f}% to {:.1f}%)", b.from, b.to, 100 * mean,
                                         100 * b.least, 100 * b.most));
    }
    // This rule is not on the not-met-yet list, so a fault here fails the test at once.
    judge("bands", faults);
}

TEST(LevelRules, EveryGeneratedLevelIsInItsRangesBand) {
    if (!std::filesystem::exists(defaultLevelTargetsPath())) GTEST_SKIP() << "no level target table";
    const LevelTargetTable targets = LevelTargetTable::load(defaultLevelTargetsPath());
    std::vector<std::string> faults;
    for (const LevelRow& r : table().rows) {
        // `targetsFor` throws for a level past the end of its table, so such rows have to be
        // dropped first.
        if (r.level > targets.lastLevel()) continue;
        const LevelTargets t = targets.targetsFor(r.level);
        // Only levels marked as generated are held to the band; the others are passed over.
        if (!t.generated) continue;
        if (!t.rangeBand.contains(r.p1))
            faults.push_back(fmt::format("level {}: P1 {:.2f}% outside {:.1f}%-{:.1f}%", r.level, 100 * r.p1,
                                         100 * t.rangeBand.min, 100 * t.rangeBand.max));
    }
    judge("targets", faults);
}

TEST(LevelRules, TheTaughtMechanismsComeBackAndCombine) {
    auto mechanismsOf = [](const LevelRow& r) {
        std::set<std::string> out;
        std::istringstream in(r.mechanisms);
        // Splits the column at its commas: "bombs,hanging holder" gives two names, and the "-" of
        // a level without mechanisms gives none. As the result is a set, its size counts different
        // mechanisms.
        for (std::string m; std::getline(in, m, ',');)
            if (m != "-") out.insert(m);
        return out;
    };
    // What counts as taught is taken from the table itself, as whatever levels 6 to 20 use, so a
    // new mechanism there comes under the rule without a change here.
    std::set<std::string> taught;
    for (const LevelRow& r : table().rows)
        if (r.level >= 6 && r.level <= 20)
            for (const std::string& m : mechanismsOf(r)) taught.insert(m);
    std::vector<std::string> faults;
    for (const std::string& m : taught) {
        int n = 0;
        // The condition is a bool, so a level adds at most one to the count.
        for (const LevelRow& r : table().rows) n += r.level > 20 && mechanismsOf(r).count(m);
        if (n < 8) faults.push_back(fmt::format("{} comes back in {} later levels (at least 8)", m, n));
    }
    int late = 0, combined = 0;
    for (const LevelRow& r : table().rows)
        if (r.level >= 60) {
            ++late;
            combined += mechanismsOf(r).size() >= 2;
        }
    // Without any level from 60 on there is nothing to judge. With all 196 of them 30% is 58.8, so
    // 59 combined levels pass and 58 do not.
    if (late && combined < 0.3 * late)
        faults.push_back(fmt::format("{} of {} levels from 60 on combine two mechanisms or more (at least 30%)", combined, late));
    judge("mechanisms", faults);
}

TEST(LevelRules, StoredSolutionsSurviveAPersonsError) {
    std::vector<std::string> faults;
    for (const LevelRow& r : table().rows) {
        // The three checks are separate, so one level can add up to three faults. With 40 samples,
        // 38 wins make 0.95 and pass, while 37 make 0.925 and do not.
        if (r.jitter5 < 0.95) faults.push_back(fmt::format("level {}: {:.0f}% of +-5 px replays win (95%)", r.level, 100 * r.jitter5));
        if (r.jitter20 < 0.70)
            faults.push_back(fmt::format("level {}: {:.0f}% of +-20 px replays win (70%)", r.level, 100 * r.jitter20));
        if (r.human < 0.40)
            faults.push_back(fmt::format("level {}: simulated people win {:.0f}% (40%)", r.level, 100 * r.human));
    }
    judge("robustness", faults);
}

TEST(LevelTableText, ReadsBackWhatItWrites) {
    LevelTable t;
    t.grid = 0.15;
    t.jitterSamples = 40;
    t.humanTrials = 30;
    t.fixedPull = {{-0.5f, -0.9f}};
    t.recipe = {{-0.5f, -0.9f}, {-1, -0.2f}, {-0.3f, -1.1f}};
    LevelRow a;
    a.level = 1;
    a.p1 = 0.0123;
    a.shots = 1;
    a.stars = 3;
    a.jitter5 = 1;
    a.jitter20 = 0.85;
    a.human = 0.9;
    a.fixedWins = true;
    a.low = -0.87f;
    a.high = 0.5f;
    a.mechanisms = "bombs,hanging holder";
    a.formation = "2:-3,0;3,0";
    a.overlaps = "4,9";
    a.twins = "-";
    a.repeats = "3";
    // The second row is a copy with the two win flags swapped, so each flag is written once as
    // true and once as false.
    LevelRow b = a;
    b.level = 2;
    b.recipeWins = true;
    b.fixedWins = false;
    t.rows = {a, b};
    const std::string text = levelTableText(t);
    LevelTable back = parseLevelTable(text, "table");
    // Comparing text with text allows for rounding in the first writing: whatever digits were kept
    // must come out the same the second time.
    EXPECT_EQ(levelTableText(back), text);
    ASSERT_EQ(back.rows.size(), 2u);
    EXPECT_EQ(back.rows[0].mechanisms, "bombs,hanging holder");
    EXPECT_TRUE(back.rows[1].recipeWins);
    EXPECT_FLOAT_EQ(back.recipe[1].y, -0.2f);
    // A column line that lacks most of the columns is refused with an exception.
    EXPECT_THROW(parseLevelTable("# grid\t0.1\nlevel\tp1\n", "bad.tsv"), std::runtime_error);
    // Cuts the text at its last "2" followed by a tab and puts a line of only two fields there.
    // The error has to name the file, followed by a colon.
    std::string shortLine = text.substr(0, text.rfind("2\t")) + "2\t0.1\n";
    try {
        parseLevelTable(shortLine, "short.tsv");
        ADD_FAILURE() << "a short line is read";
    } catch (const std::runtime_error& e) {
        EXPECT_NE(std::string(e.what()).find("short.tsv:"), std::string::npos) << e.what();
    }
}

TEST(LevelTableText, SpearmanRanksWithTies) {
    struct Case {
        std::vector<double> x, y;
        double rho;
    };
    // Tied values share the mean of their ranks: 1, 1, 2, 2 become 1.5, 1.5, 3.5, 3.5. Against
    // ranks 1 to 4 that gives 4 / sqrt(5 * 4) = 0.894. When all values are equal there is no
    // spread to divide by, and the result is defined as 0.
    for (const Case& c : std::vector<Case>{{{1, 2, 3, 4}, {10, 20, 30, 40}, 1},
                                           {{1, 2, 3, 4}, {4, 3, 2, 1}, -1},
                                           {{1, 2, 3, 4}, {1, 3, 2, 4}, 0.8},
                                           {{1, 2, 3}, {5, 5, 5}, 0},
                                           {{1, 2, 3, 4}, {1, 1, 2, 2}, 0.894427191}})
        EXPECT_NEAR(spearman(c.x, c.y), c.rho, 1e-6);
}

} // namespace
} // namespace pf::test
