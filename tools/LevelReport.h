#pragma once
#include <cstddef>
#include <functional>
#include <string>
#include <vector>

#include "engine/Math.h"

namespace pf {

class Registry;
struct MeasureOptions;

/// One slingshot level's figures, one line of docs/level-table.tsv.
struct LevelRow {
    int level = 0;
    double p1 = 0;          ///< share of the grid's on-screen pull ends that win in one shot
    int shots = 0;          ///< of the stored solution's replay (0: no solution, or it does not win)
    int stars = 0;          ///< that replay earns
    double jitter5 = 0;     ///< share of replays, every pull end moved by up to 5 px, that win
    double jitter20 = 0;    ///< the same with 20 px
    double human = 0;       ///< share of simulated people's games won
    bool fixedWins = false; ///< the table's fixed pull wins it in one shot
    bool recipeWins = false; ///< the table's three-pull recipe wins it
    float low = 0, high = 0; ///< the tins' y range
    std::string mechanisms;  ///< comma separated, "-" for none
    std::string formation;   ///< formationSignature
    /// The (at most kOverlapsListed) levels whose winning pulls overlap this one's most, if strongly;
    /// comma separated, "-" for none.
    std::string overlaps;
    std::string twins;       ///< levels of the range that are its near-twins (areTwins), "-"
    std::string repeats;     ///< levels within kFormationGap that share its formation (sameFormation), "-"
};

struct LevelTable {
    double grid = 0;
    int jitterSamples = 0, humanTrials = 0;
    std::vector<Vec2> fixedPull; ///< one pull
    std::vector<Vec2> recipe;    ///< three pulls, shot in turn
    std::vector<LevelRow> rows;  ///< by level
    [[nodiscard]] const LevelRow* row(int level) const;
};

/// The table's text: comment lines (how it was measured, the blind pulls), a column line, one line
/// per level with fixed decimals.
std::string levelTableText(const LevelTable& table);
/// Reads it back; throws std::runtime_error naming the file and line on a fault.
LevelTable readLevelTable(const std::string& path);
LevelTable parseLevelTable(const std::string& text, const std::string& fileName);

/// docs/level-table.tsv of the source tree.
std::string defaultLevelTablePath();

/// Share of the smaller winning-pull set that the other level's set holds, from which two levels count
/// as overlapping.
inline constexpr double kStrongOverlap = 0.5;
inline constexpr size_t kOverlapsListed = 5;

struct ReportOptions {
    int from = 1, to = 255;
    int jitterSamples = 40;
    int humanTrials = 40;
    /// Blind pulls already chosen (a partial run keeps the table's); chosen anew when empty.
    std::vector<Vec2> fixedPull, recipe;
    std::function<void(const std::string&)> progress;
};

/// Measures every slingshot level of the range (its P1 grid, solution replays, a simulated person,
/// blind pulls, shape, overlaps with the other levels of the range).
LevelTable measureLevels(const Registry& registry, const MeasureOptions& options, const ReportOptions& report);

/// Spearman's rank correlation (ties share their mean rank); 0 for fewer than two points.
double spearman(const std::vector<double>& x, const std::vector<double>& y);

/// The level ranges the figures are summed up over.
struct LevelBand {
    int from, to;
};
inline const std::vector<LevelBand> kLevelBands = {{1, 20}, {21, 100}, {101, 200}, {201, 255}};

/// The report's summary: per band (mean P1 and its range, robustness, human rate, mechanisms),
/// Spearman of P1 against level number, blind-pull wins, twins, the tins' height range.
std::string summarizeLevels(const LevelTable& table);

} // namespace pf
