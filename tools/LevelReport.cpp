/*
 * Measures slingshot levels into a table with a row per level, turns that table into tab-separated
 * text and back, and sums it up in prose. Measuring first takes the levels one after another,
 * filling a row, a pull map and a shape for each at the same index. Once those lists are complete,
 * the blind pulls are chosen from the results over all measured levels, and each level is compared
 * with the others by map and shape. The writer and the parser share one column line and one cell
 * order, so a format change has to be made in both. The summary works from the table alone and
 * plays no game.
 */
#include "tools/LevelReport.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <map>
#include <numeric>
#include <sstream>
#include <stdexcept>
#include <thread>

#include <fmt/format.h>

#include "engine/AssetCache.h"
#include "tools/HumanPlay.h"
#include "tools/LevelMeasure.h"
#include "tools/LevelShape.h"
#include "tools/LevelSolver.h"

namespace pf {

namespace {

// The parser compares this line as a whole, so a table written with other columns is refused. A
// new or moved column also needs the row format in levelTableText, the cell count and the cell
// indexes in parseLevelTable to change with it.
constexpr const char* kColumns =
    "level\tp1\tshots\tstars\tjitter5\tjitter20\thuman\tfixed\trecipe\tlow\thigh\tmechanisms\tformation\toverlaps\ttwins\trepeats";

// Each number brings its own leading tab, so the result goes straight after a label. An empty list
// adds nothing, which leaves the label alone on its line; the parser then skips that line as prose
// and the list stays as it was. Four decimals are kept, so a pull read back can differ slightly
// from the one measured.
std::string pullsText(const std::vector<Vec2>& pulls) {
    std::string s;
    for (Vec2 p : pulls) s += fmt::format("\t{:.4f}\t{:.4f}", p.x, p.y);
    return s;
}

// The dash keeps the cell from being empty, and summarizeLevels tests for it to tell whether a
// level has any twins or repeats.
std::string listOf(const std::vector<int>& levels) {
    if (levels.empty()) return "-";
    std::string s;
    for (int l : levels) s += (s.empty() ? "" : ",") + std::to_string(l);
    return s;
}

std::vector<std::string> split(const std::string& line, char by) {
    std::vector<std::string> out;
    std::string cell;
    std::istringstream in(line);
    while (std::getline(in, cell, by)) out.push_back(cell);
    // getline gives no last cell when the line ends in the separator, so it is added here: "a,b,"
    // split by a comma gives "a", "b" and an empty cell. Without it, a row with an empty last
    // column would come out one cell short.
    if (!line.empty() && line.back() == by) out.emplace_back();
    return out;
}


// Ranks count from 1 in ascending order, and equal values share the mean of the places they take.
// For {5, 3, 5} the 3 gets rank 1, and both fives, in places 2 and 3, get 2.5.
std::vector<double> ranks(const std::vector<double>& v) {
    std::vector<size_t> order(v.size());
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) { return v[a] < v[b]; });
    std::vector<double> r(v.size());
    for (size_t i = 0; i < order.size();) {
        // Positions i to j of the sorted order hold one run of equal values; the next run starts
        // after j.
        size_t j = i;
        while (j + 1 < order.size() && v[order[j + 1]] == v[order[i]]) ++j;
        double mean = (static_cast<double>(i) + static_cast<double>(j)) / 2 + 1;
        for (size_t k = i; k <= j; ++k) r[order[k]] = mean;
        i = j + 1;
    }
    return r;
}

} // namespace

// The pointer leads into `rows`, so it holds only until that vector is changed or destroyed. A
// level that is not in the table gives null.
const LevelRow* LevelTable::row(int level) const {
    for (const LevelRow& r : rows)
        if (r.level == level) return &r;
    return nullptr;
}

std::string levelTableText(const LevelTable& t) {
    std::string s;
    // The range in the heading is read from the first and last row, which relies on rows in
    // ascending level order.
    int from = t.rows.empty() ? 0 : t.rows.front().level, to = t.rows.empty() ? 0 : t.rows.back().level;
    s += fmt::format("# Slingshot levels {}-{} as pinfall-levels report measures them: p1 on a {:.3f}-unit grid of "
                     "aiming pull ends{}, {} replays at +-5 and +-20 px, {} simulated people. The ball-flip levels "
                     "256-306 are not measured here.\n",
                     from, to, t.grid, t.grid > 0.05 + 1e-9 ? " (coarser than the 0.05 grid, for speed)" : "",
                     t.jitterSamples, t.humanTrials);
    // These lines carry a tab after the label, which is how the parser tells them from the prose
    // heading above.
    s += fmt::format("# grid\t{:.3f}\n# jitter\t{}\n# human\t{}\n", t.grid, t.jitterSamples, t.humanTrials);
    s += "# fixed" + pullsText(t.fixedPull) + "\n# recipe" + pullsText(t.recipe) + "\n";
    s += std::string(kColumns) + "\n";
    for (const LevelRow& r : t.rows)
        s += fmt::format("{}\t{:.4f}\t{}\t{}\t{:.2f}\t{:.2f}\t{:.2f}\t{}\t{}\t{:.2f}\t{:.2f}\t{}\t{}\t{}\t{}\t{}\n", r.level,
                         r.p1, r.shots, r.stars, r.jitter5, r.jitter20, r.human, r.fixedWins ? 1 : 0,
                         r.recipeWins ? 1 : 0, r.low, r.high, r.mechanisms, r.formation, r.overlaps, r.twins, r.repeats);
    return s;
}

// Reads what levelTableText writes: settings in "# " lines, then the column line, then the rows.
// Any fault throws a runtime_error that starts with the file name and line number. A table with a
// column line and no rows is accepted.
LevelTable parseLevelTable(const std::string& text, const std::string& file) {
    LevelTable t;
    std::istringstream in(text);
    std::string line;
    int n = 0;
    // `n` is captured by reference, so the message names the line being read at the time of the
    // call.
    auto fail = [&](const std::string& why) { throw std::runtime_error(fmt::format("{}:{}: {}", file, n, why)); };
    auto pullsOf = [&](const std::vector<std::string>& cells) {
        std::vector<Vec2> out;
        // The label is counted among the cells, so whole pulls make an odd count: a label and one
        // pull are 3 cells, a label and three pulls are 7. An even count means that a coordinate
        // is missing.
        if (cells.size() % 2 == 0) fail("expected x and y of every pull");
        for (size_t i = 1; i + 1 < cells.size(); i += 2) out.push_back({std::stof(cells[i]), std::stof(cells[i + 1])});
        return out;
    };
    bool columns = false;
    while (std::getline(in, line)) {
        ++n;
        // Blank lines are passed over but already counted, so the line numbers in messages match
        // the file.
        if (line.empty()) continue;
        // The number conversions throw invalid_argument or out_of_range, both logic_errors, which
        // the handler below turns into a message with file and line. What fail() throws is a
        // runtime_error and passes that handler unchanged.
        try {
            if (line.rfind("# ", 0) == 0) {
                auto cells = split(line.substr(2), '\t');
                if (cells.size() < 2) continue; // prose
                if (cells[0] == "grid") t.grid = std::stod(cells[1]);
                if (cells[0] == "jitter") t.jitterSamples = std::stoi(cells[1]);
                if (cells[0] == "human") t.humanTrials = std::stoi(cells[1]);
                if (cells[0] == "fixed") t.fixedPull = pullsOf(cells);
                if (cells[0] == "recipe") t.recipe = pullsOf(cells);
                continue;
            }
            if (!columns) {
                if (line != kColumns) fail("expected the column line \"" + std::string(kColumns) + "\"");
                columns = true;
                continue;
            }
            auto c = split(line, '\t');
            if (c.size() != 16) fail(fmt::format("expected 16 columns, found {}", c.size()));
            LevelRow r;
            r.level = std::stoi(c[0]);
            r.p1 = std::stod(c[1]);
            r.shots = std::stoi(c[2]);
            r.stars = std::stoi(c[3]);
            r.jitter5 = std::stod(c[4]);
            r.jitter20 = std::stod(c[5]);
            r.human = std::stod(c[6]);
            r.fixedWins = c[7] == "1";
            r.recipeWins = c[8] == "1";
            r.low = std::stof(c[9]);
            r.high = std::stof(c[10]);
            r.mechanisms = c[11];
            r.formation = c[12];
            r.overlaps = c[13];
            r.twins = c[14];
            r.repeats = c[15];
            // Levels must strictly rise, so a level listed twice is refused as well.
            if (!t.rows.empty() && r.level <= t.rows.back().level) fail("levels out of order");
            t.rows.push_back(r);
        } catch (const std::logic_error& e) {
            fail(std::string("not a number: ") + e.what());
        }
    }
    if (!columns) fail("no column line");
    return t;
}

LevelTable readLevelTable(const std::string& path) {
    std::ifstream in(path);
    if (!in) throw std::runtime_error("cannot read " + path);
    std::stringstream text;
    text << in.rdbuf();
    return parseLevelTable(text.str(), path);
}

std::string defaultLevelTablePath() { return PINFALL_LEVEL_TABLE; }

// The ordinary correlation coefficient taken on ranks, so only the order of the values matters.
// For x = {1, 2, 3} and y = {0.9, 0.5, 0.1} the ranks are {1, 2, 3} and {3, 2, 1}; sxy is -2, sxx
// and syy are 2, and the result is -1. Lists of different lengths, or with fewer than two values,
// give 0.
double spearman(const std::vector<double>& x, const std::vector<double>& y) {
    if (x.size() != y.size() || x.size() < 2) return 0;
    auto rx = ranks(x), ry = ranks(y);
    double mx = std::accumulate(rx.begin(), rx.end(), 0.0) / rx.size();
    double my = std::accumulate(ry.begin(), ry.end(), 0.0) / ry.size();
    double sxy = 0, sxx = 0, syy = 0;
    for (size_t i = 0; i < rx.size(); ++i) {
        sxy += (rx[i] - mx) * (ry[i] - my);
        sxx += (rx[i] - mx) * (rx[i] - mx);
        syy += (ry[i] - my) * (ry[i] - my);
    }
    // When all values of a list are equal, their ranks are too and the spread is 0; the test
    // avoids dividing by it.
    return sxx > 0 && syy > 0 ? sxy / std::sqrt(sxx * syy) : 0;
}

// `options.assetsDir` must be set even when a cache is passed in, because the scene and solution
// paths are built from it. Levels without a scene file are left out, so gaps in the number range
// do no harm.
LevelTable measureLevels(const Registry& registry, const MeasureOptions& options, const ReportOptions& report) {
    MeasureOptions o = options;
    // Made once here and kept in the copied options, so that all the measurements below share one
    // cache.
    if (!o.assets) o.assets = std::make_shared<AssetCache>(registry, o.assetsDir);
    auto say = [&](const std::string& s) {
        if (report.progress) report.progress(s);
    };
    LevelTable t;
    t.grid = o.grid;
    t.jitterSamples = report.jitterSamples;
    t.humanTrials = report.humanTrials;
    std::vector<PullMap> maps;
    std::vector<LevelShape> shapes;
    for (int level = report.from; level <= report.to; ++level) {
        const std::string scene = std::to_string(level);
        const std::string scenePath = o.assetsDir + "/scenes/" + scene + ".json";
        if (!std::filesystem::exists(scenePath)) continue;
        LevelRow r;
        r.level = level;
        PullMap map;
        // The map is kept beyond this share: its rig serves the blind pulls, and its winning pulls
        // the overlaps.
        r.p1 = oneShotShare(registry, o, scene, &map);
        LevelShape shape = readLevelShape(*o.assets, scenePath);
        r.low = shape.lowest;
        r.high = shape.highest;
        for (const std::string& m : shape.mechanisms) r.mechanisms += (r.mechanisms.empty() ? "" : ",") + m;
        if (r.mechanisms.empty()) r.mechanisms = "-";
        r.formation = formationSignature(shape);
        std::ifstream in(o.assetsDir + "/solutions/" + scene + ".txt");
        // Without a solution file the shots, stars, jitter and human columns keep the row's
        // initial values.
        if (in) {
            std::stringstream text;
            text << in.rdbuf();
            Replay rep = replaySolution(registry, o, scene, text.str());
            // Shots and stars are taken over from a winning replay only, while the jitter and
            // human shares below are measured either way.
            if (rep.won) {
                r.shots = rep.shots;
                r.stars = rep.stars;
            }
            auto shots = readShots(text.str(), scene + ".txt");
            r.jitter5 = jitterRobustness(registry, o, scene, shots, 5, report.jitterSamples);
            r.jitter20 = jitterRobustness(registry, o, scene, shots, 20, report.jitterSamples);
            r.human = humanWinRate(registry, o, scene, shots, report.humanTrials);
        }
        say(fmt::format("level {}: p1 {:.2f}%, {} shot(s), {} stars, +-5 px {:.0f}%, +-20 px {:.0f}%, human {:.0f}%, {}",
                        level, 100 * r.p1, r.shots, r.stars, 100 * r.jitter5, 100 * r.jitter20, 100 * r.human,
                        r.mechanisms));
        // Rows, maps and shapes grow together, and the steps after this loop use one index for all
        // three.
        t.rows.push_back(r);
        maps.push_back(std::move(map));
        shapes.push_back(std::move(shape));
    }
    // Blind pulls: the candidates that win the most levels.
    t.fixedPull = report.fixedPull;
    t.recipe = report.recipe;
    const size_t levels = t.rows.size();
    MeasureOptions single = o;
    // parallelFor below already spreads the games over the threads; with the full count here, each
    // of its jobs could start that many threads again.
    single.threads = 1;
    // The search is skipped only when the report options bring both the fixed pull and the recipe.
    if (t.fixedPull.empty() || t.recipe.empty()) {
        const auto candidates = blindPullCandidates();
        // A char for each game gives every job its own memory location to write. The packed bits
        // of vector<bool> share bytes, and writing them from several threads would be a data race.
        std::vector<char> won(levels * candidates.size(), 0);
        parallelFor(won.size(), o.threads, [&](size_t i) {
            // Games are numbered level by level: with 10 candidates, i = 23 is the level at index
            // 2 with candidate 3.
            size_t l = i / candidates.size(), c = i % candidates.size();
            won[i] = pullsWin(registry, single, std::to_string(t.rows[l].level), maps[l].rig, {candidates[c]}) ? 1 : 0;
        });
        std::vector<std::pair<int, size_t>> counts;
        for (size_t c = 0; c < candidates.size(); ++c) {
            int n = 0;
            for (size_t l = 0; l < levels; ++l) n += won[l * candidates.size() + c];
            counts.emplace_back(n, c);
        }
        // The stable sort leaves candidates with equal wins in their original order, so the choice
        // does not vary between runs with the same outcomes.
        std::stable_sort(counts.begin(), counts.end(), [](auto& a, auto& b) { return a.first > b.first; });
        t.fixedPull = {candidates[counts[0].second]};
        t.recipe.clear();
        // The recipe takes up to three of the best candidates, best first, so its first pull is
        // the fixed pull.
        for (size_t k = 0; k < 3 && k < counts.size(); ++k) t.recipe.push_back(candidates[counts[k].second]);
    }
    // This has to wait until both pulls are settled. Each job writes to its own row, and the
    // vector does not grow meanwhile, so no lock is needed.
    parallelFor(levels, o.threads, [&](size_t l) {
        const std::string scene = std::to_string(t.rows[l].level);
        t.rows[l].fixedWins = pullsWin(registry, single, scene, maps[l].rig, t.fixedPull);
        t.rows[l].recipeWins = pullsWin(registry, single, scene, maps[l].rig, t.recipe);
    });
    for (size_t i = 0; i < levels; ++i) {
        std::vector<int> overlaps, twins, repeats;
        std::vector<std::pair<double, int>> strong;
        for (size_t j = 0; j < levels; ++j) {
            if (i == j) continue;
            // The overlap is stored negated so that plain ascending sorting puts the strongest
            // first: 0.9 and 0.7 become -0.9 and -0.7. Equal overlaps are ordered by the lower
            // level number.
            if (double v = pullOverlap(maps[i], maps[j]); v >= kStrongOverlap) strong.emplace_back(-v, t.rows[j].level);
            if (areTwins(shapes[i], shapes[j])) twins.push_back(t.rows[j].level);
            if (std::abs(t.rows[i].level - t.rows[j].level) <= kFormationGap && sameFormation(shapes[i], shapes[j]))
                repeats.push_back(t.rows[j].level);
        }
        std::sort(strong.begin(), strong.end());
        for (size_t k = 0; k < strong.size() && k < kOverlapsListed; ++k) overlaps.push_back(strong[k].second);
        // The cut above went by strength; the levels that remain are listed by number.
        std::sort(overlaps.begin(), overlaps.end());
        t.rows[i].overlaps = listOf(overlaps);
        t.rows[i].twins = listOf(twins);
        t.rows[i].repeats = listOf(repeats);
    }
    return t;
}

// Gives one line for each band that has measured levels, then figures over the whole table. Shares
// are held as fractions and become percentages only in the text.
std::string summarizeLevels(const LevelTable& t) {
    std::string s;
    auto pct = [](double v) { return fmt::format("{:.2f}%", 100 * v); };
    for (const LevelBand& b : kLevelBands) {
        std::vector<const LevelRow*> in;
        for (const LevelRow& r : t.rows)
            if (r.level >= b.from && r.level <= b.to) in.push_back(&r);
        // Skipping an empty band keeps the means from dividing by 0 and the start values of least
        // and most from being printed.
        if (in.empty()) continue;
        auto mean = [&](auto f) {
            double sum = 0;
            for (auto* r : in) sum += f(*r);
            return sum / in.size();
        };
        auto least = [&](auto f) {
            double m = 1e9;
            for (auto* r : in) m = std::min(m, f(*r));
            return m;
        };
        auto most = [&](auto f) {
            double m = -1e9;
            for (auto* r : in) m = std::max(m, f(*r));
            return m;
        };
        auto p1 = [](const LevelRow& r) { return r.p1; };
        auto j5 = [](const LevelRow& r) { return r.jitter5; };
        auto j20 = [](const LevelRow& r) { return r.jitter20; };
        auto hu = [](const LevelRow& r) { return r.human; };
        int oneShot = 0, combined = 0, withMechanism = 0;
        for (auto* r : in) {
            oneShot += r->shots == 1;
            withMechanism += r->mechanisms != "-";
            // Mechanisms are joined with commas, so a single comma already means two of them; the
            // dash for none has no comma.
            combined += std::count(r->mechanisms.begin(), r->mechanisms.end(), ',') >= 1;
        }
        s += fmt::format("levels {}-{} ({}): P1 mean {} (from {} to {}); +-5 px mean {} (least {}); +-20 px mean {} "
                         "(least {}); human mean {} (least {}); one-shot solutions {}; with a mechanism {}, with two or "
                         "more {}\n",
                         b.from, b.to, in.size(), pct(mean(p1)), pct(least(p1)), pct(most(p1)), pct(mean(j5)),
                         pct(least(j5)), pct(mean(j20)), pct(least(j20)), pct(mean(hu)), pct(least(hu)), oneShot,
                         withMechanism, combined);
    }
    std::vector<double> level, p1;
    int fixed = 0, recipe = 0, twins = 0, repeats = 0;
    // The limits start the wrong way round, and any row that counts puts them right. If none does,
    // low stays above high and the line about tin heights is left out.
    float low = 1e9f, high = -1e9f;
    for (const LevelRow& r : t.rows) {
        level.push_back(r.level);
        p1.push_back(r.p1);
        fixed += r.fixedWins;
        recipe += r.recipeWins;
        twins += r.twins != "-";
        repeats += r.repeats != "-";
        if (r.formation != "0:") {
            low = std::min(low, r.low);
            high = std::max(high, r.high);
        }
    }
    const size_t n = t.rows.size();
    // For example, 3 of 20 rows read "3 of 20 (15.0%)"; an empty table gives 0.0% instead of a
    // division by 0.
    auto share = [n](int k) { return fmt::format("{} of {} ({:.1f}%)", k, n, n ? 100.0 * k / n : 0.0); };
    // A negative value means that the one-shot share tends to fall as the level number rises.
    s += fmt::format("Spearman of P1 against the level number: {:.3f}\n", spearman(level, p1));
    if (!t.fixedPull.empty())
        s += fmt::format("fixed pull ({:.3f}, {:.3f}) wins {} in one shot\n", t.fixedPull[0].x, t.fixedPull[0].y,
                         share(fixed));
    std::string steps;
    for (Vec2 p : t.recipe) steps += fmt::format("{}({:.3f}, {:.3f})", steps.empty() ? "" : ", ", p.x, p.y);
    s += fmt::format("three-pull recipe {} wins {}\n", steps, share(recipe));
    s += fmt::format("levels with a near-twin: {}; levels sharing a formation with one within {} levels: {}\n",
                     share(twins), kFormationGap, share(repeats));
    if (low <= high) s += fmt::format("tins stand from y = {:.2f} to y = {:.2f}\n", low, high);
    return s;
}

} // namespace pf
