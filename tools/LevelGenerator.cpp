#include "tools/LevelGenerator.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <map>
#include <mutex>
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
#include "core/FingerArea.h"
#include "tools/LevelMeasure.h"
#include "tools/LevelShape.h"

namespace pf {

namespace fs = std::filesystem;

namespace {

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

std::unique_ptr<Game> levelGame(const Registry& r, const std::string& assetsDir, const std::string& scene) {
    GameOptions o;
    o.assetsDir = assetsDir;
    auto g = std::make_unique<Game>(r, o);
    g->setErrorSink([](const std::string&) {});
    startGame(*g, scene);
    return g;
}

constexpr int kHumanTrials = 40;
constexpr int kJitterSamples = 20;
// A blind pull may win at most this many slingshot levels (under 5% of all levels), and one level at
// most this many blind pulls.
constexpr int kBlindLevelsEach = 13;
constexpr int kBlindPullsPerLevel = 6;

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

/// What the run knows of the levels already settled: their shapes and which blind pulls win them.
struct Settled {
    std::map<int, LevelShape> shapes;
    std::vector<int> blindWins; ///< per blind pull candidate, the levels it wins
    std::vector<Vec2> blind = blindPullCandidates();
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
        if (fingerArea().contains(rig.from + s.blind[i] - rig.camera)) won[i] = pullsWin(r, one, scene, rig, {s.blind[i]}) ? 1 : 0;
    });
    for (size_t i = 0; i < won.size(); ++i)
        if (won[i]) out.push_back(i);
    return out;
}

struct Candidate {
    std::string scene, solution, kind;
    std::vector<std::string> mechanisms;
    LevelShape shape;
    std::vector<size_t> blind;
    double p1 = 0, robust5 = 0, robust20 = 0, human = 0;
    int shots = 0, stars = 0, attempt = 0;
    bool loose = false; ///< kept under the last resort's looser checks
};

class LevelWork {
public:
    LevelWork(const Registry& r, const GeneratorOptions& o, const LevelTargets& t, const std::vector<std::string>& mechanisms,
              const Settled& settled, std::function<void(const std::string&)> say)
        : r_(r), o_(o), t_(t), mechanisms_(mechanisms), settled_(settled), say_(std::move(say)), scene_(std::to_string(t.level)),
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
        original_ = readText(scenePath_);
        originalSolution_ = readText(solutionPath_);
        std::optional<Candidate> kept;
        std::vector<Candidate> near; // passed everything but the band
        std::vector<std::string> mechanisms = mechanisms_;
        std::vector<std::string> dropped;
        int drawn = 0; // layouts drawn: one without room for every mechanism is not measured and costs little
        for (int round = 0; !kept; ++round) {
            double d = initialDifficulty(t_.p1), lo = 0, hi = 1;
            for (int attempt = 0; attempt < o_.attempts && !kept; ++attempt) {
                if (!mayOverwrite(scenePath_.string())) {
                    result.skipped = true;
                    return result;
                }
                LevelLayout layout;
                int tries = 0;
                do layout = makeLayout(t_, mechanisms, drawn++, {d});
                while (!layout.complete && ++tries < 4 * o_.attempts);
                if (!layout.complete) break;
                Candidate c;
                c.scene = sceneJson(layout);
                c.kind = layout.kind();
                c.mechanisms = layout.mechanisms;
                c.attempt = drawn - 1;
                writeFile(scenePath_, c.scene);
                d_ = d;
                int verdict = judge(c);
                if (verdict == 4) {
                    // Known without playing it: another layout, not counted as a try.
                    if (drawn < 12 * o_.attempts * (round + 1)) --attempt;
                } else if (verdict == 0) {
                    kept = c;
                } else if (verdict != 3) {
                    // Too easy: more pins, wider apart, guarded; too hard: less.
                    int dir = verdict > 0 ? 1 : -1;
                    (dir > 0 ? lo : hi) = d;
                    d = hi - lo > 0.02 ? (lo + hi) / 2 : std::clamp(d + 0.15 * dir, 0.0, 1.0);
                    if ((verdict == 1 || verdict == -1) && !c.solution.empty() && (lenient_ || t_.rangeBand.contains(c.p1))) near.push_back(c);
                }
            }
            if (kept) break;
            if (!near.empty()) {
                // The one nearest its own band, within the range's.
                auto gap = [&](const Candidate& c) { return c.p1 < t_.p1.min ? t_.p1.min - c.p1 : c.p1 - t_.p1.max; };
                kept = *std::min_element(near.begin(), near.end(), [&](auto& a, auto& b) { return gap(a) < gap(b); });
                result.relaxed = true;
                result.why = fmt::format("one-shot share {:.2f}% outside {:.2f}–{:.2f}%, {} the range's {:.2f}–{:.2f}%", kept->p1 * 100,
                                         t_.p1.min * 100, t_.p1.max * 100, t_.rangeBand.contains(kept->p1) ? "within" : "and outside",
                                         t_.rangeBand.min * 100, t_.rangeBand.max * 100);
                break;
            }
            if (!lenient_) {
                // Its mechanisms matter more than its band: any one-shot share that keeps the level fair.
                lenient_ = true;
                continue;
            }
            if (!resort_) {
                // Then looser checks: blind pulls not counted, a solution that mostly holds, a person
                // winning 30%.
                resort_ = true;
                continue;
            }
            if (mechanisms.empty() || round >= 3) break;
            // The last mechanism scheduled makes way: the level goes on with the others.
            dropped.push_back(mechanisms.back());
            mechanisms.pop_back();
        }
        if (kept && kept->loose) {
            result.relaxed = true;
            result.why += fmt::format("{}looser checks", result.why.empty() ? "" : "; ");
        }
        if (!dropped.empty()) {
            result.relaxed = true;
            result.why += fmt::format("{}without {}", result.why.empty() ? "" : "; ", fmt::join(dropped, ", "));
        }
        if (!kept) {
            // The level stays as it was: better an old level that plays than none.
            if (original_) writeFile(scenePath_, *original_);
            if (originalSolution_) writeFile(solutionPath_, *originalSolution_);
            else fs::remove(solutionPath_);
            result.why = original_ ? "no layout met the targets; the level stays as it was" : "no layout met the targets";
            say_(fmt::format("level {}: {} in {} layouts", scene_, result.why, drawn));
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
        say_(fmt::format("level {}{}: {} | P1 {:.2f}% (band {:.2f}–{:.2f}%) | {} shot(s), {} stars, ±5px {:.0f}%, ±20px {:.0f}%, person {:.0f}%, {} blind{}{}",
                         scene_, t_.easy ? " (easy)" : "", kept->kind, kept->p1 * 100, t_.p1.min * 100, t_.p1.max * 100, kept->shots,
                         kept->stars, kept->robust5 * 100, kept->robust20 * 100, kept->human * 100, kept->blind.size(),
                         kept->attempt ? fmt::format(", layout {}", kept->attempt + 1) : "", result.relaxed ? " — relaxed: " + result.why : ""));
        if (keptOut) *keptOut = *kept;
        return result;
    }

private:
    /// 0: keep; 1 / -1: too easy / too hard after the full measurement (c.p1 is set); 2 / -2: the same
    /// from the quick screen; 3: fails otherwise; 4: its tins stand as in another level.
    int judge(Candidate& c) {
        MeasureOptions m;
        m.assetsDir = o_.assetsDir;
        m.assets = std::make_shared<AssetCache>(r_, o_.assetsDir); // the scene file has just been written
        m.threads = o_.threads;
        m.seed = t_.seed;
        c.shape = readLevelShape(*m.assets, scenePath_.string());
        for (const auto& [level, shape] : settled_.shapes) {
            if (std::abs(level - t_.level) < kFormationGap && sameFormation(shape, c.shape))
                return note(c, fmt::format("the formation of level {}", level), 4);
            if (areTwins(shape, c.shape)) return note(c, fmt::format("a twin of level {}", level), 4);
        }
        PullMap quickMap;
        MeasureOptions quickOptions = m;
        quickOptions.grid = kQuickGrid;
        double quick = oneShotShare(r_, quickOptions, scene_, &quickMap);
        if (!quickMap.rig.found) return note(c, "no ball waits", 3);
        double slack = 1.0 / static_cast<double>(std::max<size_t>(1, quickMap.wins.size()));
        if (!lenient_) {
            if (quick > t_.p1.max * 1.8 + slack) return note(c, fmt::format("quick share {:.1f}% too easy", quick * 100), 2);
            if (t_.p1.min >= 0.02 && quick < t_.p1.min * 0.3) return note(c, fmt::format("quick share {:.1f}% too hard", quick * 100), -2);
            if (quick == 0 && t_.p1.min > 0.01) return note(c, "no quick win", -2);
        }
        PullMap map;
        c.p1 = oneShotShare(r_, m, scene_, &map);
        int band = c.p1 > t_.p1.max ? 1 : c.p1 < t_.p1.min ? -1 : 0;
        if (c.p1 <= 0) return note(c, "no one-shot win", -1);
        if (band != 0 && !t_.rangeBand.contains(c.p1) && !lenient_)
            return note(c, fmt::format("P1 {:.2f}% too {}", c.p1 * 100, band > 0 ? "easy" : "hard"), band);
        c.blind = blindWinners(r_, m, scene_, settled_);
        if (!resort_ && static_cast<int>(c.blind.size()) > kBlindPullsPerLevel)
            return note(c, fmt::format("P1 {:.2f}%, {} blind pulls win", c.p1 * 100, c.blind.size()), band ? band : 3);
        for (size_t i : c.blind)
            if (!resort_ && settled_.blindWins[i] >= kBlindLevelsEach)
                return note(c, fmt::format("P1 {:.2f}%, won by a blind pull that wins {} levels already", c.p1 * 100, settled_.blindWins[i]), band ? band : 3);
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
            // A last resort takes a solution that mostly holds.
            const double need5 = resort_ ? 0.8 : 0.95, need20 = resort_ ? 0.4 : 0.7;
            c.robust20 = c.robust5 >= need5 ? jitterRobustness(r_, m, scene_, shots, 20, kJitterSamples) : 0;
            return c.robust5 >= need5 && c.robust20 >= need20;
        };
        sol = solveLevel(r_, so);
        if (!robust(sol) && o_.maxShots > 1) {
            double one5 = c.robust5, one20 = c.robust20;
            so.shotByShot = true;
            sol = solveLevel(r_, so);
            if (!robust(sol))
                return note(c, fmt::format("P1 {:.2f}%, one shot ±5px {:.0f}% ±20px {:.0f}%; {} ±5px {:.0f}% ±20px {:.0f}%", c.p1 * 100, one5 * 100,
                                           one20 * 100, sol.found ? fmt::format("{} shots", sol.shots) : "no shots", c.robust5 * 100, c.robust20 * 100),
                            band ? band : 3);
        }
        std::string why;
        if (!levelChecksOut(r_, o_.assetsDir, scene_, sol.script, why)) return note(c, fmt::format("P1 {:.2f}%, {}", c.p1 * 100, why), band ? band : 3);
        c.human = humanWinRate(r_, m, scene_, shots, kHumanTrials);
        if (c.human < (resort_ ? 0.3 : 0.4)) return note(c, fmt::format("P1 {:.2f}%, a person wins {:.0f}%", c.p1 * 100, c.human * 100), band ? band : 3);
        c.shots = sol.shots;
        c.stars = sol.stars;
        c.solution = solutionHeader(scene_, sol.shots, sol.stars) + sol.script;
        c.loose = resort_;
        return note(c, fmt::format("P1 {:.2f}%{}", c.p1 * 100, band > 0 ? " too easy" : band < 0 ? " too hard" : ""), band);
    }

    int note(const Candidate& c, const std::string& what, int verdict) {
        if (o_.verbose) say_(fmt::format("level {} layout {} ({}, difficulty {:.2f}): {}", scene_, c.attempt + 1, c.kind, d_, what));
        return verdict;
    }

    const Registry& r_;
    const GeneratorOptions& o_;
    LevelTargets t_;
    std::vector<std::string> mechanisms_;
    const Settled& settled_;
    std::function<void(const std::string&)> say_;
    std::string scene_;
    fs::path scenePath_, solutionPath_;
    double d_ = 0;
    bool lenient_ = false, resort_ = false;
    std::optional<std::string> original_, originalSolution_;
};

} // namespace

bool mayOverwrite(const std::string& scenePath) {
    if (!fs::exists(scenePath)) return true;
    std::ifstream f(scenePath);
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
    auto generated = [&](int level) { return table.targetsFor(level).generated && mayOverwrite(sceneFile(level)); };
    auto chosen = [&](int level) {
        return level >= o.from && level <= o.to && generated(level) &&
               (o.only.empty() || std::find(o.only.begin(), o.only.end(), level) != o.only.end());
    };
    MechanismSchedule schedule(table, generated);

    // Levels that stay as they are (the teaching levels, those written by hand) and those before the
    // run's first: a new level must not be their twin, nor repeat a near one's formation, nor share
    // their blind wins.
    Settled settled;
    settled.blindWins.assign(settled.blind.size(), 0);
    if (!o.layoutOnly) {
        MeasureOptions m;
        m.assetsDir = o.assetsDir;
        m.assets = std::make_shared<AssetCache>(r, o.assetsDir);
        m.threads = o.threads;
        for (int level = 1; level <= 255; ++level) {
            if (chosen(level)) continue;
            if (!fs::exists(sceneFile(level))) continue;
            settled.shapes[level] = readLevelShape(*m.assets, sceneFile(level));
            for (size_t i : blindWinners(r, m, std::to_string(level), settled)) ++settled.blindWins[i];
        }
        say(fmt::format("{} levels stay as they are", settled.shapes.size()));
    }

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
    // Levels go in batches, one level a thread, each judged against what was settled before its batch:
    // every file depends on the table and the seed only, not on which thread was quicker.
    const unsigned threads = o.threads > 0 ? static_cast<unsigned>(o.threads) : std::max(1u, std::thread::hardware_concurrency());
    GeneratorOptions single = o;
    single.threads = 1;
    auto clashes = [&](int level, const Candidate& c) -> std::string {
        for (const auto& [other, shape] : settled.shapes) {
            if (std::abs(other - level) < kFormationGap && sameFormation(shape, c.shape)) return fmt::format("the formation of level {}", other);
            if (areTwins(shape, c.shape)) return fmt::format("a twin of level {}", other);
        }
        for (size_t i : c.blind)
            if (settled.blindWins[i] >= kBlindLevelsEach) return "a blind pull that wins enough levels";
        return {};
    };
    for (size_t first = 0; first < levels.size(); first += threads) {
        const size_t count = std::min<size_t>(threads, levels.size() - first);
        std::vector<GeneratedLevel> done(count);
        std::vector<Candidate> kept(count);
        const Settled before = settled;
        std::atomic<size_t> next{0};
        std::exception_ptr failure;
        std::mutex failureLock;
        std::vector<std::thread> pool;
        for (unsigned w = 0; w < count; ++w)
            pool.emplace_back([&] {
                for (size_t i; (i = next++) < count;) {
                    try {
                        int level = levels[first + i];
                        done[i] = LevelWork(r, single, table.targetsFor(level), schedule.mechanismsFor(level), before, say).run(&kept[i]);
                    } catch (...) {
                        std::lock_guard lock(failureLock);
                        if (!failure) failure = std::current_exception();
                    }
                }
            });
        for (auto& t : pool) t.join();
        if (failure) std::rethrow_exception(failure);
        for (size_t i = 0; i < count; ++i) {
            int level = levels[first + i];
            if (done[i].solved) {
                // Kept all the same (making it again one by one costs the run more than the clash
                // costs the level list); the report names the clash.
                if (std::string why = clashes(level, kept[i]); !why.empty()) {
                    say(fmt::format("level {}: clashes with its batch: {}", level, why));
                    done[i].relaxed = true;
                    done[i].why += (done[i].why.empty() ? "" : "; ") + why;
                }
            }
            if (done[i].solved) {
                settled.shapes[level] = kept[i].shape;
                for (size_t k : kept[i].blind) ++settled.blindWins[k];
            }
            results.push_back(done[i]);
        }
    }
    std::sort(results.begin(), results.end(), [](auto& x, auto& y) { return x.level < y.level; });
    return results;
}

} // namespace pf
