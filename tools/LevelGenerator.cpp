#include "tools/LevelGenerator.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <map>
#include <mutex>
#include <set>
#include <optional>
#include <thread>

#include <fmt/format.h>
#include <fmt/ranges.h>
#include <nlohmann/json.hpp>

#include "app/LevelPlay.h"
#include "app/Startup.h"
#include "engine/AssetCache.h"
#include "engine/Game.h"
#include "engine/InputScript.h"
#include "tools/HumanPlay.h"
#include "tools/LevelLayout.h"
#include "tools/LevelSolver.h"
#include "tools/LevelTargets.h"
#include "tools/MechanismSchedule.h"
#include "tools/Mechanisms.h"
#include "core/FingerArea.h"
#include "tools/LevelMeasure.h"
#include "tools/LevelShape.h"
#include "tools/RestartCheck.h"
#include "tools/ScarceMechanisms.h"

namespace pf {

namespace fs = std::filesystem;

namespace {

// Limits in seconds for the two checks of levelChecksOut: a solution that has not won within the
// first fails, and so does a level that wins itself within the second.
constexpr double kReplaySeconds = 60;
constexpr double kIdleSeconds = 20;

// Whole or not at all: a run stopped halfway leaves every file as it was or as it is meant to be.
void writeFile(const fs::path& path, const std::string& text) {
    fs::path part = path;
    part += ".part";
    {
        std::ofstream f(part, std::ios::binary | std::ios::trunc);
        f << text;
        if (!f) throw std::runtime_error("cannot write " + part.string());
    }
    fs::rename(part, path);
}

/// A generated scene as it was, with the camera colour and background picture of `world` (nothing that
/// moves or collides changes).
std::string inWorld(const std::string& scene, const LevelWorld& world) {
    auto j = nlohmann::ordered_json::parse(scene, nullptr, false);
    if (j.is_discarded() || !j.contains("objects")) return scene;
    for (auto& o : j["objects"]) {
        if (o.value("name", "") == "Main Camera" && o.contains("components") && !o["components"].empty())
            o["components"][0]["background"] = world.camera;
        if (o.value("template", "") == "level_base")
            o["set"] = {{"Background/SpriteRenderer.picture", world.background}, {"Background/Background.byPosition", false}};
    }
    std::string text = fmt::format("{{\n  \"name\": {},\n  \"objects\": [\n", j["name"].dump());
    for (size_t i = 0; i < j["objects"].size(); ++i) text += "    " + j["objects"][i].dump() + (i + 1 < j["objects"].size() ? ",\n" : "\n");
    return text + "  ]\n}\n";
}

// Starts a new game on the scene; its error messages go to an empty sink, so they do not mix with
// the progress report.
std::unique_ptr<Game> levelGame(const Registry& r, const std::string& assetsDir, const std::string& scene) {
    GameOptions o;
    o.assetsDir = assetsDir;
    auto g = std::make_unique<Game>(r, o);
    g->setErrorSink([](const std::string&) {});
    startGame(*g, scene);
    return g;
}

// As many trials, on the same seed, as the level table's report plays: a level kept here measures the
// same there.
constexpr int kHumanTrials = 40;
constexpr uint64_t kReportSeed = 1;
// One level may be won by at most this many different blind shots (a pull past the slingshot's reach
// is the same shot as a full one); how many levels each wins is held to the table's rules in level order.
constexpr int kBlindPullsPerLevel = 3;
// How near a quick win (world units) the fine grid is played.
constexpr double kNearQuickWin = 0.22;
// Layouts in a row too hard at the least difficulty before a guard makes way.
constexpr int kHardAtLeast = 10;
// Layouts judged again, at most, when none met every check.
constexpr size_t kRescues = 4;
// The least clearance (world units) of the widest one-shot win worth solving, a grid cell's diagonal:
// nearer a losing pull than this, 20 px of error miss too often. Patches that wide hold it often enough
// when measured (the replays with error decide); asking two cells left few later levels in their band.
constexpr double kLeastClearance = 0.07;
// Rounds of making again the levels that clash with one kept before them.
constexpr int kClashRounds = 4;
// Neighbouring levels send their shot in directions of their own, and so no blind pull lands in many
// of them: the middle of a level's pins lies within kAimSpread degrees of a direction cycled level by
// level (from 5 to 65 degrees above the horizontal, 30 apart from one level to the next).
constexpr double kAimSpread = 9;
// Layouts drawn in a row off their direction before one is taken anyway (a machine's room may not
// leave the pins anywhere else).
constexpr int kAimRedraws = 12;
double aimOf(int level) { return 5 + ((level * 3) % 7) * 10.0; }

std::optional<std::string> readText(const fs::path& path) {
    std::ifstream f(path, std::ios::binary);
    if (!f) return std::nullopt;
    std::stringstream ss;
    ss << f.rdbuf();
    return ss.str();
}

double initialDifficulty(const P1Band& band) {
    double mid = std::max(0.004, (band.min + band.max) / 2);
    return std::clamp(std::log(0.12 / mid) / std::log(0.12 / 0.008), 0.0, 1.0);
}

// The level table's rules for blind play over levels 1-255: the one pull that wins the most levels
// wins at most 5% of them, the recipe of the three that win the most, shot in turn, at most 10%.
constexpr int kBlindLevelsEach = 12;
constexpr int kRecipeLevels = 25;

/// What the run knows of the levels already settled: their shapes and which blind pulls win them.
struct Settled {
    std::map<int, LevelShape> shapes;
    std::map<int, std::vector<size_t>> winsOf; ///< per settled level, the blind pulls that win it
    std::vector<int> blindWins; ///< per blind pull candidate, the levels it wins
    std::vector<Vec2> blind = blindPullCandidates();
    /// The three blind pulls that win the most settled levels, in the level table's order (most wins
    /// first, the earlier candidate among equals): the recipe a player would find.
    std::vector<size_t> recipe;

    void chooseRecipe() {
        std::vector<size_t> order(blind.size());
        for (size_t i = 0; i < order.size(); ++i) order[i] = i;
        std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) { return blindWins[a] > blindWins[b]; });
        recipe.assign(order.begin(), order.begin() + std::min<size_t>(3, order.size()));
    }
    /// A level as it now stands, in place of what it was.
    void put(int level, const LevelShape& shape, const std::vector<size_t>& wins) {
        if (auto was = winsOf.find(level); was != winsOf.end())
            for (size_t i : was->second) --blindWins[i];
        for (size_t i : wins) ++blindWins[i];
        winsOf[level] = wins;
        shapes[level] = shape;
    }
    /// Whether blind pull `i` wins enough levels already, `level` as it stands not counted.
    [[nodiscard]] bool barred(size_t i, int level) const {
        auto own = winsOf.find(level);
        const bool counted = own != winsOf.end() && std::find(own->second.begin(), own->second.end(), i) != own->second.end();
        return blindWins[i] - (counted ? 1 : 0) >= kBlindLevelsEach;
    }
    [[nodiscard]] std::vector<Vec2> recipePulls() const {
        std::vector<Vec2> out;
        for (size_t i : recipe) out.push_back(blind[i]);
        return out;
    }
};

/// The blind pulls that win a level in one shot (those a finger can make from where its ball waits).
std::vector<size_t> blindWinners(const Registry& r, const MeasureOptions& m, const std::string& scene, const Settled& s) {
    LevelRig rig = levelRig(r, m, scene);
    std::vector<size_t> out;
    if (!rig.found) return out;
    std::vector<char> won(s.blind.size(), 0);
    MeasureOptions one = m;
    one.threads = 1;
    parallelFor(s.blind.size(), m.threads, [&](size_t i) {
        // Counted as the level table counts them: wherever the finger ends.
        won[i] = pullsWin(r, one, scene, rig, {s.blind[i]}) ? 1 : 0;
    });
    for (size_t i = 0; i < won.size(); ++i)
        if (won[i]) out.push_back(i);
    return out;
}

/// How many different shots the winning blind pulls are: those that only differ past the slingshot's
/// reach are one.
int differentShots(const std::vector<size_t>& wins, const std::vector<Vec2>& blind, float reach) {
    std::vector<Vec2> shots;
    for (size_t i : wins) {
        Vec2 p = blind[i];
        const float len = std::sqrt(p.x * p.x + p.y * p.y);
        if (len > reach && len > 0) p = p * (reach / len);
        if (std::none_of(shots.begin(), shots.end(), [&](Vec2 q) { return std::abs(q.x - p.x) + std::abs(q.y - p.y) < 1e-3f; }))
            shots.push_back(p);
    }
    return static_cast<int>(shots.size());
}

struct Candidate {
    std::string scene, solution, kind;
    std::vector<std::string> mechanisms;
    LevelShape shape;
    std::vector<size_t> blind;
    double p1 = 0, robust5 = 0, robust20 = 0, human = 0;
    double clearance = 0; ///< of the widest one-shot win, world units
    double aim = 0;       ///< of a new layout: LevelLayout::aim
    int shots = 0, stars = 0, attempt = 0;
};

/// What judging a layout found. The measured ones count against the level's attempts.
enum class Verdict {
    keep,
    tooEasy,   ///< measured on the full grid: above its band
    tooHard,   ///< measured on the full grid: below its band
    quickEasy, ///< the quick screen: far above its band
    quickHard, ///< the quick screen: far below its band
    unfit,     ///< fails another check
    known,     ///< its tins stand as in another level: another layout, not counted as an attempt
    offAim,    ///< its pins lie off the level's direction: another layout, not counted
};

class LevelWork {
public:
    LevelWork(const Registry& r, const GeneratorOptions& o, const LevelTargets& t, const std::vector<std::string>& mechanisms,
              const Settled& settled, std::function<void(const std::string&)> say, std::set<int> refused = {})
        : r_(r), o_(o), t_(t), mechanisms_(mechanisms), settled_(settled), say_(std::move(say)), refused_(std::move(refused)),
          scene_(std::to_string(t.level)),
          scenePath_(fs::path(o.assetsDir) / "scenes" / (scene_ + ".json")),
          solutionPath_(fs::path(o.assetsDir) / "solutions" / (scene_ + ".txt")) {}

    GeneratedLevel run(Candidate* keptOut) {
        GeneratedLevel result;
        result.level = t_.level;
        if (o_.layoutOnly) {
            LevelLayout layout = makeLayout(t_, mechanisms_, 0, {initialDifficulty(t_.p1)});
            for (int attempt = 1; attempt < 4 * o_.attempts && !layout.complete; ++attempt)
                layout = makeLayout(t_, mechanisms_, attempt, {initialDifficulty(t_.p1)});
            writeFile(scenePath_, sceneJson(layout));
            fs::remove(solutionPath_);
            result.kind = layout.kind();
            result.mechanisms = layout.mechanisms;
            say_(fmt::format("level {}: {} written, not measured{}", scene_, result.kind,
                             layout.complete ? "" : fmt::format(" (no room for all of {})", fmt::join(mechanisms_, ", "))));
            return result;
        }
        if (!mayOverwrite(scenePath_.string())) {
            result.skipped = true;
            return result;
        }
        original_ = readText(scenePath_);
        originalSolution_ = readText(solutionPath_);
        std::optional<Candidate> kept;
        std::optional<double> originalP1; ///< the one-shot share of the level as it was, when measured
        // Unless the run refused it (it clashed with a level kept before it, or is a layout that did):
        // then only a new layout takes its place.
        if (original_ && originalSolution_ && !o_.remake && !refused_.count(-1)) {
            Candidate c;
            c.scene = inWorld(*original_, t_.world);
            c.kind = "as it was";
            c.attempt = -1;
            writeFile(scenePath_, c.scene);
            if (judge(c) == Verdict::keep) kept = c; // else it is one of the last resorts, as a new layout
            if (c.p1 > 0) originalP1 = c.p1;
        }
        std::vector<Candidate> near; // passed everything but the level's own band, within its range's
        std::vector<std::string> mechanisms = mechanisms_;
        std::vector<std::string> dropped;
        int drawn = 0;
        for (int round = 0; !kept && round < 1; ++round) {
            double d = initialDifficulty(t_.p1), step = 0.12;
            int hardAtLeast = 0; // layouts in a row too hard at the least difficulty
            int measured = 0;
            const int drawLimit = drawn + 100 * o_.attempts;
            while (!kept && measured < o_.attempts && drawn < drawLimit) {
                LevelLayout layout;
                int tries = 0;
                do layout = makeLayout(t_, mechanisms, drawn++, {d});
                while (!layout.complete && ++tries < 4 * o_.attempts);
                if (!layout.complete) {
                    // No room for them all: the last mechanism scheduled makes way (counted).
                    if (mechanisms.size() < 2) break;
                    dropped.push_back(mechanisms.back());
                    mechanisms.pop_back();
                    continue;
                }
                if (refused_.count(drawn - 1)) continue;
                Candidate c;
                c.scene = sceneJson(layout);
                c.kind = layout.kind();
                c.mechanisms = layout.mechanisms;
                c.attempt = drawn - 1;
                c.aim = layout.aim;
                writeFile(scenePath_, c.scene);
                d_ = d;
                Verdict v = judge(c);
                if (v == Verdict::known || v == Verdict::offAim) continue;
                ++measured;
                if (v == Verdict::keep) {
                    kept = c;
                } else if (v != Verdict::unfit) {
                    // Too easy: more pins, harder formations, guarded; too hard: less.
                    // Layouts of one difficulty vary a lot: steps that shrink, so that the run hovers
                    // where easy and hard ones meet.
                    bool easy = v == Verdict::tooEasy || v == Verdict::quickEasy;
                    hardAtLeast = !easy && d <= 0 ? hardAtLeast + 1 : 0;
                    d = std::clamp(d + (easy ? step : -step), 0.0, 1.0);
                    step = std::max(0.04, step * 0.85);
                    // Still too hard at the least difficulty: a guard makes way (counted), the
                    // machine or formation with the pins stays.
                    if (hardAtLeast >= kHardAtLeast) {
                        auto guard = std::find_if(mechanisms.rbegin(), mechanisms.rend(), [](const std::string& m) { return !bringsPins(m); });
                        if (mechanisms.size() >= 2 && guard != mechanisms.rend()) {
                            dropped.push_back(*guard);
                            mechanisms.erase(std::next(guard).base());
                            hardAtLeast = 0;
                            d = initialDifficulty(t_.p1);
                            step = 0.12;
                        }
                    }
                    if (v == Verdict::tooEasy || v == Verdict::tooHard)
                        if (!c.solution.empty() && t_.rangeBand.contains(c.p1)) near.push_back(c);
                }
            }
            if (kept) break;
            if (!near.empty()) {
                // Last resort, counted: the one nearest its own band, within the range's.
                auto gap = [&](const Candidate& c) { return c.p1 < t_.p1.min ? t_.p1.min - c.p1 : c.p1 - t_.p1.max; };
                kept = *std::min_element(near.begin(), near.end(), [&](auto& a, auto& b) { return gap(a) < gap(b); });
                result.relaxed = true;
                result.why = fmt::format("one-shot share {:.2f}% outside its {:.2f}–{:.2f}%, within the range's {:.2f}–{:.2f}%",
                                         kept->p1 * 100, t_.p1.min * 100, t_.p1.max * 100, t_.rangeBand.min * 100, t_.rangeBand.max * 100);
                break;
            }
            // Last resort, counted: the layouts measured with a wide win, nearest their band first, judged
            // without the band and the count of blind pulls.
            auto gap = [&](double p1) { return p1 < t_.p1.min ? t_.p1.min / p1 : p1 / t_.p1.max; };
            std::stable_sort(measured_.begin(), measured_.end(), [&](const Candidate& a, const Candidate& b) { return gap(a.p1) < gap(b.p1); });
            rescue_ = true;
            for (size_t k = 0; k < measured_.size() && k < kRescues && !kept; ++k) {
                Candidate c = measured_[k];
                // Never farther from the band than the level as it was, which plays already.
                if (originalP1 && c.attempt >= 0 && gap(c.p1) > gap(*originalP1)) break;
                writeFile(scenePath_, c.scene);
                if (judge(c) == Verdict::known) continue;
                if (!c.solution.empty()) {
                    kept = c;
                    result.relaxed = true;
                    result.why = fmt::format("one-shot share {:.2f}% (its band {:.2f}–{:.2f}%), {} blind pulls win", c.p1 * 100,
                                             t_.p1.min * 100, t_.p1.max * 100, c.blind.size());
                }
            }
            break;
        }
        if (!dropped.empty() && kept) {
            result.relaxed = true;
            result.why += fmt::format("{}without {}", result.why.empty() ? "" : "; ", fmt::join(dropped, ", "));
        }
        if (!kept) {
            // The level stays as it was, in its world's colours: better an old level that plays than none.
            if (original_) writeFile(scenePath_, inWorld(*original_, t_.world));
            if (originalSolution_) writeFile(solutionPath_, *originalSolution_);
            else fs::remove(solutionPath_);
            result.why = original_ ? "no layout met the targets; the level stays as it was" : "no layout met the targets";
            say_(fmt::format("level {}: {} after {} layouts", scene_, result.why, drawn));
            return result;
        }
        writeFile(scenePath_, kept->scene);
        writeFile(solutionPath_, kept->solution);
        result.solved = true;
        result.attempt = kept->attempt;
        result.shots = kept->shots;
        result.stars = kept->stars;
        result.p1 = kept->p1;
        result.robust5 = kept->robust5;
        result.robust20 = kept->robust20;
        result.human = kept->human;
        result.kind = kept->kind;
        result.mechanisms = kept->mechanisms;
        say_(fmt::format("level {}{}: {} | P1 {:.2f}% (band {:.2f}–{:.2f}%) | {} shot(s), {} stars, ±5px {:.0f}%, ±20px {:.0f}%, person {:.0f}%, {} blind, layout {}{}",
                         scene_, t_.easy ? " (easy)" : "", kept->kind, kept->p1 * 100, t_.p1.min * 100, t_.p1.max * 100, kept->shots,
                         kept->stars, kept->robust5 * 100, kept->robust20 * 100, kept->human * 100, kept->blind.size(),
                         kept->attempt + 1, result.relaxed ? " — relaxed: " + result.why : ""));
        if (keptOut) *keptOut = *kept;
        return result;
    }

private:
    Verdict judge(Candidate& c) {
        MeasureOptions m;
        m.assetsDir = o_.assetsDir;
        m.assets = std::make_shared<AssetCache>(r_, o_.assetsDir); // the scene file has just been written
        m.threads = o_.threads;
        m.seed = kReportSeed;
        c.shape = readLevelShape(*m.assets, scenePath_.string());
        if (c.mechanisms.empty()) c.mechanisms = c.shape.mechanisms; // a layout kept from before
        for (const auto& [level, shape] : settled_.shapes) {
            if (level == t_.level) continue;
            if (std::abs(level - t_.level) <= kFormationGap && sameFormation(shape, c.shape))
                return note(c, fmt::format("the formation of level {}", level), Verdict::known);
            if (areTwins(shape, c.shape)) return note(c, fmt::format("a twin of level {}", level), Verdict::known);
        }
        if (c.attempt >= 0 && !rescue_ && std::abs(c.aim - aimOf(t_.level)) > kAimSpread && ++offAim_ <= kAimRedraws)
            return Verdict::offAim;
        offAim_ = 0;
        PullMap quickMap;
        MeasureOptions quickOptions = m;
        quickOptions.grid = kQuickGrid;
        double quick = oneShotShare(r_, quickOptions, scene_, &quickMap);
        if (!quickMap.rig.found) return note(c, "no ball waits", Verdict::unfit);
        double slack = 1.0 / static_cast<double>(std::max(1, quickMap.aimed));
        if (quick > t_.p1.max * 1.5 + slack) return note(c, fmt::format("quick share {:.1f}% too easy", quick * 100), Verdict::quickEasy);
        if (quick < t_.p1.min * 0.4) return note(c, fmt::format("quick share {:.1f}% too hard", quick * 100), Verdict::quickHard);
        // The fine grid round the quick wins only: wide patches are all that can be kept.
        PullMap map = pullMapFrame(quickMap.rig, m.grid);
        fillPullMapNear(r_, m, scene_, map, quickMap, kNearQuickWin);
        c.p1 = map.share();
        const Verdict band = c.p1 > t_.p1.max ? Verdict::tooEasy : c.p1 < t_.p1.min ? Verdict::tooHard : Verdict::keep;
        if (c.p1 <= 0) return note(c, "no one-shot win", Verdict::tooHard);
        // A stored pull that holds 20 px of error needs a winning patch about that wide round it.
        auto widest = widestWin(map);
        c.clearance = widest ? widest->clearance : 0;
        if (c.clearance >= kLeastClearance && !rescue_) measured_.push_back(c);
        // Only a share in the range's band is worth the rest of the checks (the last resorts keep one).
        if (band != Verdict::keep && !t_.rangeBand.contains(c.p1) && !rescue_)
            return note(c, fmt::format("P1 {:.2f}% too {} (widest win {:.0f} px across)", c.p1 * 100, band == Verdict::tooEasy ? "easy" : "hard",
                                       2 * c.clearance * 192),
                        band);
        const Verdict otherwise = band == Verdict::keep ? Verdict::unfit : band;
        if (c.clearance < kLeastClearance)
            return note(c, fmt::format("P1 {:.2f}%, the widest win is {:.0f} px across", c.p1 * 100, 2 * c.clearance * 192), otherwise);
        c.blind = blindWinners(r_, m, scene_, settled_);
        // An easy level's wide win takes in a blind pull or two more.
        const int blindAllowed = std::max(kBlindPullsPerLevel, static_cast<int>(std::ceil(c.p1 * 50)));
        const int blindShots = differentShots(c.blind, settled_.blind, quickMap.rig.reach);
        if (!rescue_ && blindShots > blindAllowed)
            return note(c, fmt::format("P1 {:.2f}%, {} blind shots win", c.p1 * 100, blindShots), otherwise);
        {
            for (size_t i : c.blind)
                if (settled_.barred(i, t_.level))
                    return note(c, fmt::format("P1 {:.2f}%, won by a blind pull that may win no more levels", c.p1 * 100), otherwise);
            if (!settled_.recipe.empty() && pullsWin(r_, m, scene_, quickMap.rig, settled_.recipePulls()))
                return note(c, fmt::format("P1 {:.2f}%, won by the three-pull recipe", c.p1 * 100), otherwise);
        }
        // The stored solution: the middle of the widest one-shot win; when that is too narrow to hold
        // a person's aim, one shot for each group of tins.
        SolverOptions so;
        so.assetsDir = o_.assetsDir;
        so.assets = m.assets;
        so.scene = scene_;
        so.maxShots = o_.maxShots;
        so.threads = o_.threads;
        so.allowPull = pullEndsOnScreen;
        so.oneShotMap = &map;
        std::vector<RecordedShot> shots;
        Solution sol;
        auto robust = [&](const Solution& s) {
            if (!s.found) return false;
            shots = readShots(s.script);
            c.robust5 = jitterRobustness(r_, m, scene_, shots, 5, kJitterSamples);
            c.robust20 = c.robust5 >= kHeldAt5px ? jitterRobustness(r_, m, scene_, shots, 20, kJitterSamples) : 0;
            return c.robust5 >= kHeldAt5px && c.robust20 >= kHeldAt20px;
        };
        // A level kept from before keeps its stored solution while that holds a person's error: it
        // may have been chosen with more care than this search takes.
        if (c.attempt < 0 && originalSolution_) sol = storedSolution(*originalSolution_);
        const bool stored = robust(sol);
        bool held = stored;
        if (!held) {
            sol = solveLevel(r_, so);
            held = robust(sol);
        }
        if (!held && o_.maxShots > 1) {
            double one5 = c.robust5, one20 = c.robust20;
            so.shotByShot = true;
            sol = solveLevel(r_, so);
            if (!robust(sol))
                return note(c, fmt::format("P1 {:.2f}%, one shot ±5px {:.0f}% ±20px {:.0f}%; {} ±5px {:.0f}% ±20px {:.0f}%", c.p1 * 100, one5 * 100,
                                           one20 * 100, sol.found ? fmt::format("{} shots", sol.shots) : "no shots", c.robust5 * 100, c.robust20 * 100),
                            otherwise);
        }
        std::string why;
        if (!levelChecksOut(r_, o_.assetsDir, scene_, sol.script, why)) return note(c, fmt::format("P1 {:.2f}%, {}", c.p1 * 100, why), otherwise);
        c.human = humanWinRate(r_, m, scene_, shots, kHumanTrials);
        if (c.human < 0.4) return note(c, fmt::format("P1 {:.2f}%, a person wins {:.0f}%", c.p1 * 100, c.human * 100), otherwise);
        c.shots = sol.shots;
        c.stars = sol.stars;
        c.solution = stored ? *originalSolution_ : solutionHeader(scene_, sol.shots, sol.stars) + sol.script;
        return note(c, fmt::format("P1 {:.2f}%{}", c.p1 * 100, band == Verdict::tooEasy ? " too easy" : band == Verdict::tooHard ? " too hard" : ", kept"),
                    band);
    }

    static Solution storedSolution(const std::string& text) {
        Solution s;
        s.shots = recordedShots(text);
        s.stars = recordedStars(text);
        s.found = s.shots > 0 && s.stars >= 0;
        s.script = text; // its first line is a comment to a script
        return s;
    }

    Verdict note(const Candidate& c, const std::string& what, Verdict verdict) {
        if (o_.verbose) say_(fmt::format("level {} layout {} ({}, difficulty {:.2f}): {}", scene_, c.attempt + 1, c.kind, d_, what));
        return verdict;
    }

    const Registry& r_;
    const GeneratorOptions& o_;
    LevelTargets t_;
    std::vector<std::string> mechanisms_;
    const Settled& settled_;
    std::function<void(const std::string&)> say_;
    /// Layouts the run refused (-1: the level's file as it was): drawn again, they would clash again.
    std::set<int> refused_;
    std::string scene_;
    fs::path scenePath_, solutionPath_;
    double d_ = 0;
    bool rescue_ = false;            ///< judging again without the band and the count of blind pulls
    int offAim_ = 0;                 ///< new layouts in a row off the level's direction
    std::vector<Candidate> measured_; ///< layouts measured with a wide enough win, for the rescue
    std::optional<std::string> original_, originalSolution_;
};

} // namespace

bool mayOverwrite(const std::string& scenePath) {
    if (!fs::exists(scenePath)) return true;
    std::ifstream f(scenePath);
    // With exceptions turned off, broken JSON comes back as a discarded value. Such a file, or one
    // with an empty object list, counts as somebody's own work and is kept.
    auto j = nlohmann::json::parse(f, nullptr, false);
    if (j.is_discarded() || !j.is_object() || !j.contains("objects") || !j["objects"].is_array() || j["objects"].empty())
        return false;
    const auto& first = j["objects"][0];
    return first.is_object() && first.value("name", "") == kGeneratedMarker;
}

bool levelChecksOut(const Registry& r, const std::string& assetsDir, const std::string& scene, const std::string& script,
                    std::string& why) {
    {
        auto g = levelGame(r, assetsDir, scene);
        LevelOutcome out = playLevel(*g, InputScript::parse(script, scene + ".txt"), kReplaySeconds);
        if (!out.won) {
            why = fmt::format("the solution leaves {} pins on replay", out.pinsLeft);
            return false;
        }
    }
    auto g = levelGame(r, assetsDir, scene);
    if (playLevel(*g, InputScript{}, kIdleSeconds).won) {
        why = "the level is won by doing nothing";
        return false;
    }
    // Restarted while the first ball flies, as a player who sees a shot go wrong.
    RestartCheckOptions again;
    again.assetsDir = assetsDir;
    again.seconds = kReplaySeconds;
    const RestartCheck check = checkRestart(r, scene, InputScript::parse(script, scene + ".txt"), again);
    if (!check.overFirst && (!check.restarted || check.firstDifference >= 0)) {
        why = "the solution plays differently after the HUD's restart";
        return false;
    }
    return true;
}

std::vector<GeneratedLevel> generateLevels(const Registry& r, const GeneratorOptions& o) {
    std::mutex sayLock;
    auto say = [&](const std::string& s) {
        std::lock_guard lock(sayLock);
        if (o.progress) o.progress(s);
    };
    const LevelTargetTable table = LevelTargetTable::load(o.targetsPath.empty() ? defaultLevelTargetsPath() : o.targetsPath);
    // Read directly: the game's own reader refuses a list whose scenes are not all written yet.
    std::vector<std::string> buildList;
    {
        std::ifstream f(fs::path(o.assetsDir) / "build.json");
        auto j = nlohmann::json::parse(f, nullptr, false);
        if (j.is_discarded() || !j.contains("scenes")) throw std::runtime_error("cannot read assets/build.json");
        buildList = j["scenes"].get<std::vector<std::string>>();
    }
    auto sceneFile = [&](int level) { return (fs::path(o.assetsDir) / "scenes" / (std::to_string(level) + ".json")).string(); };
    auto solutionFile = [&](int level) { return (fs::path(o.assetsDir) / "solutions" / (std::to_string(level) + ".txt")).string(); };
    auto generated = [&](int level) { return table.targetsFor(level).generated && mayOverwrite(sceneFile(level)); };
    auto chosen = [&](int level) {
        return level >= o.from && level <= o.to && generated(level) &&
               (o.only.empty() || std::find(o.only.begin(), o.only.end(), level) != o.only.end());
    };
    MechanismSchedule schedule(table, generated);

    // Every level as its file stands, those being made too: a new layout must not be the twin of any
    // other level, nor repeat a near one's formation, nor share their blind wins, as if every other
    // level stayed as it is. (Made against the teaching levels alone, a round's new layouts clashed with
    // those around them and, when no other layout was found, stood clashing.)
    Settled settled;
    settled.blindWins.assign(settled.blind.size(), 0);
    if (!o.layoutOnly) {
        auto assets = std::make_shared<AssetCache>(r, o.assetsDir);
        MeasureOptions one;
        one.assetsDir = o.assetsDir;
        one.assets = assets;
        one.threads = 1;
        std::vector<int> stay;
        for (int level = 1; level <= 255; ++level)
            if (fs::exists(sceneFile(level))) stay.push_back(level);
        std::vector<std::vector<size_t>> wins(stay.size());
        parallelFor(stay.size(), o.threads, [&](size_t k) { wins[k] = blindWinners(r, one, std::to_string(stay[k]), settled); });
        for (size_t k = 0; k < stay.size(); ++k) settled.put(stay[k], readLevelShape(*assets, sceneFile(stay[k])), wins[k]);
        settled.chooseRecipe();
        std::string recipe;
        for (size_t i : settled.recipe)
            recipe += fmt::format("{}({:.2f}, {:.2f}) wins {}", recipe.empty() ? "" : ", ", settled.blind[i].x, settled.blind[i].y, settled.blindWins[i]);
        say(fmt::format("{} levels as they stand; the blind pulls that win them most: {}", settled.shapes.size(), recipe));
    }

    const std::map<int, LevelShape> shapesBefore = settled.shapes;
    const std::map<int, std::vector<size_t>> winsBefore = settled.winsOf;

    std::vector<GeneratedLevel> results;
    std::vector<int> levels;
    for (int level = o.from; level <= o.to; ++level) {
        if (std::find(buildList.begin(), buildList.end(), std::to_string(level)) == buildList.end())
            throw std::runtime_error(fmt::format("level {} is not in assets/build.json", level));
        if (chosen(level)) {
            levels.push_back(level);
        } else {
            GeneratedLevel skipped;
            skipped.level = level;
            skipped.skipped = true;
            results.push_back(skipped);
        }
    }
    // A mechanism that comes back in few later levels keeps the levels it is in: one of them made again
    // is made with it alone, or stays as it was, so that no run takes it out of the game.
    std::map<int, std::vector<std::string>> mechanismsOf;
    for (int level : levels) {
        mechanismsOf[level] = schedule.mechanismsFor(level);
        auto shape = settled.shapes.find(level);
        if (level <= 20 || shape == settled.shapes.end()) continue;
        for (const std::string& seen : shape->second.mechanisms) {
            const std::string name = scheduledName(seen);
            if (name.empty() || laterLevelsWith(settled.shapes, seen) > kFewestReturns) continue;
            const std::vector<std::string>& scheduled = mechanismsOf[level];
            if (std::find(scheduled.begin(), scheduled.end(), name) == scheduled.end()) {
                mechanismsOf[level] = {name};
                break;
            }
        }
    }
    // A level scheduled for a mechanism that comes back in too few later levels, and made without it,
    // is drawn anew (it keeps its file if nothing with the mechanism passes): one that meets every
    // check would never give the mechanism its place.
    std::map<int, std::set<int>> refusedOf; ///< per level, the layouts the run refused (-1: its file)
    for (const auto& [level, scheduled] : mechanismsOf) {
        auto shape = settled.shapes.find(level);
        if (level <= 20 || shape == settled.shapes.end()) continue;
        for (const std::string& m : scheduled) {
            const std::string seen = shapeNameOf(m);
            if (!seen.empty() && !shape->second.uses(seen) && laterLevelsWith(settled.shapes, seen) < kFewestReturns)
                refusedOf[level].insert(-1);
        }
    }
    // Every level of a round is made on its own against what was settled before the round, on as many
    // threads as asked; then, in level order, a level that clashes with one kept before it (a twin, a
    // formation within 20 levels, a blind pull winning too many) is made again in the next round.
    // Which thread was quicker never matters: the files depend on the table and the seed only.
    GeneratorOptions single = o;
    single.threads = 1;
    // How many settled levels the recipe of the moment wins, each level played once per recipe (the
    // files on disk are the levels kept, or for a level being judged its candidate).
    std::map<std::pair<std::vector<size_t>, int>, bool> recipeWon;
    std::shared_ptr<AssetCache> recipeAssets;
    auto recipeWins = [&](const Settled& s) {
        std::vector<int> unknown;
        for (const auto& [level, shape] : s.shapes)
            if (!recipeWon.count({s.recipe, level})) unknown.push_back(level);
        if (!unknown.empty()) {
            MeasureOptions m;
            m.assetsDir = o.assetsDir;
            m.assets = recipeAssets;
            m.threads = 1;
            std::vector<char> won(unknown.size(), 0);
            const std::vector<Vec2> pulls = s.recipePulls();
            parallelFor(unknown.size(), o.threads, [&](size_t k) {
                const std::string scene = std::to_string(unknown[k]);
                won[k] = pullsWin(r, m, scene, levelRig(r, m, scene), pulls) ? 1 : 0;
            });
            for (size_t k = 0; k < unknown.size(); ++k) recipeWon[{s.recipe, unknown[k]}] = won[k] != 0;
        }
        int n = 0;
        for (const auto& [level, shape] : s.shapes) n += recipeWon[{s.recipe, level}];
        return n;
    };
    auto clashes = [&](int level, const Candidate& c) -> std::string {
        for (const auto& [other, shape] : settled.shapes) {
            if (other == level) continue;
            if (std::abs(other - level) <= kFormationGap && sameFormation(shape, c.shape)) return fmt::format("the formation of level {}", other);
            if (areTwins(shape, c.shape)) return fmt::format("a twin of level {}", other);
        }
        Settled with = settled;
        with.put(level, c.shape, c.blind);
        for (size_t i : c.blind)
            if (with.blindWins[i] > kBlindLevelsEach) return "a blind pull that wins enough levels";
        with.chooseRecipe();
        // Only a level the recipe wins adds to its count: the levels kept before may be past the
        // limit already, and a level the recipe does not win cannot mend that.
        if (int n = recipeWins(with); n > kRecipeLevels && recipeWon[{with.recipe, level}])
            return fmt::format("the three-pull recipe would win {} levels, this one too", n);
        return {};
    };
    // A level whose new layouts all clash goes back to its file from before the run, so that a run never
    // leaves a new clash behind; unless that file clashes too (then the new layout, which met more of
    // the checks, stands). What the level was is still what `settled` holds of it: only a level kept
    // takes its place there.
    std::map<int, std::pair<std::string, std::optional<std::string>>> filesBefore;
    for (int level : levels)
        if (auto scene = readText(sceneFile(level)))
            filesBefore[level] = {*scene, readText(solutionFile(level))};
    auto standAsItWas = [&](int level) {
        auto before = filesBefore.find(level);
        auto shape = settled.shapes.find(level);
        if (before == filesBefore.end() || !before->second.second || shape == settled.shapes.end()) return false;
        for (const auto& [other, s] : settled.shapes)
            if (other != level && ((std::abs(other - level) <= kFormationGap && sameFormation(s, shape->second)) || areTwins(s, shape->second)))
                return false;
        writeFile(sceneFile(level), inWorld(before->second.first, table.targetsFor(level).world));
        writeFile(solutionFile(level), *before->second.second);
        return true;
    };
    auto asItWas = [](int level, const std::string& why) {
        GeneratedLevel g;
        g.level = level;
        g.why = why + "; the level stays as it was";
        return g;
    };
    std::map<int, GeneratedLevel> done;
    std::map<int, Candidate> keptOf;
    std::set<int> accepted; ///< kept and clashing with no level kept before it
    // The hardest levels take longest: they go first, so that no thread waits long at the end.
    std::vector<int> todo(levels.rbegin(), levels.rend());
    for (int round = 0; !todo.empty() && !o.layoutOnly; ++round) {
        const bool last = round + 1 >= kClashRounds;
        std::vector<GeneratedLevel> made(todo.size());
        std::vector<Candidate> kept(todo.size());
        const Settled before = settled;
        for (int level : todo) refusedOf[level];
        std::exception_ptr failure;
        std::mutex failureLock;
        parallelFor(todo.size(), o.threads, [&](size_t i) {
            try {
                int level = todo[i];
                made[i] = LevelWork(r, single, table.targetsFor(level), mechanismsOf.at(level), before, say, refusedOf.at(level)).run(&kept[i]);
            } catch (...) {
                std::lock_guard lock(failureLock);
                if (!failure) failure = std::current_exception();
            }
        });
        if (failure) std::rethrow_exception(failure);
        // In level order from here on.
        std::vector<size_t> order(todo.size());
        for (size_t i = 0; i < order.size(); ++i) order[i] = i;
        std::sort(order.begin(), order.end(), [&](size_t a, size_t b) { return todo[a] < todo[b]; });
        std::vector<int> again;
        // The files as this round left them; what a level played before is known, but not what a
        // level made in this round plays.
        recipeAssets = std::make_shared<AssetCache>(r, o.assetsDir);
        for (auto it = recipeWon.begin(); it != recipeWon.end();)
            it = std::find(todo.begin(), todo.end(), it->first.second) != todo.end() ? recipeWon.erase(it) : std::next(it);
        for (size_t i : order) {
            const int level = todo[i];
            if (!made[i].solved) {
                // Nothing new: a level that had been kept in an earlier round keeps that.
                if (!done.count(level)) done[level] = made[i];
                continue;
            }
            std::string why = clashes(level, kept[i]);
            if (!why.empty() && !last) {
                say(fmt::format("level {}: clashes with a level kept before it ({}); made again", level, why));
                again.push_back(level);
                // The file on disk is now that layout: the next round does not take it up again as
                // the level as it was.
                refusedOf[level].insert({kept[i].attempt, -1});
                if (!done.count(level) || !done[level].solved) {
                    done[level] = made[i];
                    keptOf[level] = kept[i];
                }
                continue;
            }
            if (!why.empty() && standAsItWas(level)) {
                say(fmt::format("level {}: its new layout clashes ({}); it stays as it was", level, why));
                done[level] = asItWas(level, fmt::format("its new layouts clash ({})", why));
                keptOf.erase(level);
                continue;
            }
            if (!why.empty()) {
                say(fmt::format("level {}: kept though it clashes: {}", level, why));
                made[i].relaxed = true;
                made[i].why += (made[i].why.empty() ? "" : "; ") + why;
            }
            done[level] = made[i];
            keptOf[level] = kept[i];
            accepted.insert(level);
            settled.put(level, kept[i].shape, kept[i].blind);
            settled.chooseRecipe();
        }
        todo.assign(again.rbegin(), again.rend());
    }
    // Levels still waiting after the last round (their new layout was not kept either) go back to their
    // files from before; or else the first one kept stands, its clash named.
    for (auto& [level, g] : done) {
        if (!g.solved || accepted.count(level)) continue;
        if (standAsItWas(level)) {
            say(fmt::format("level {}: its new layouts clash; it stays as it was", level));
            g = asItWas(level, "its new layouts clash (with a level kept before it)");
            keptOf.erase(level);
            continue;
        }
        g.relaxed = true;
        g.why += (g.why.empty() ? "" : "; ") + std::string("clashes with a level kept before it");
    }
    // The guard on scarce mechanisms above looks at the levels before the run; this puts back what the
    // run took from one all the same, where the old file wins no blind pull past its limit among the
    // levels as the run left them.
    auto goBack = [&](int level) {
        auto wins = winsBefore.find(level);
        if (!keptOf.count(level) || wins == winsBefore.end()) return false;
        Settled with = settled;
        with.put(level, with.shapes[level], wins->second);
        if (std::any_of(wins->second.begin(), wins->second.end(), [&](size_t i) { return with.blindWins[i] > kBlindLevelsEach; }))
            return false;
        if (!standAsItWas(level)) return false;
        settled.put(level, with.shapes[level], wins->second);
        return true;
    };
    for (int level : levelsToPutBack(shapesBefore, settled.shapes, levels, goBack)) {
        say(fmt::format("level {}: its new layout leaves a mechanism in too few later levels; it stays as it was", level));
        done[level] = asItWas(level, "its new layout leaves a mechanism in too few later levels");
        keptOf.erase(level);
    }
    // The files of the layouts kept (a later round may have left another one on disk).
    for (const auto& [level, c] : keptOf) {
        if (!done[level].solved) continue;
        writeFile(sceneFile(level), c.scene);
        writeFile(solutionFile(level), c.solution);
    }
    if (o.layoutOnly) {
        std::vector<GeneratedLevel> written(levels.size());
        parallelFor(levels.size(), o.threads, [&](size_t i) {
            written[i] = LevelWork(r, single, table.targetsFor(levels[i]), schedule.mechanismsFor(levels[i]), settled, say).run(nullptr);
        });
        for (const GeneratedLevel& g : written) done[g.level] = g;
    }
    for (auto& [level, g] : done) results.push_back(g);
    std::sort(results.begin(), results.end(), [](auto& x, auto& y) { return x.level < y.level; });
    return results;
}

} // namespace pf
