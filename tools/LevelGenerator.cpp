#include "tools/LevelGenerator.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <optional>
#include <thread>

#include <fmt/format.h>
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
#include "tools/ShotTrial.h"

namespace pf {

namespace fs = std::filesystem;

namespace {

constexpr double kReplaySeconds = 60;
constexpr double kIdleSeconds = 20;
constexpr double kPixel = 1.0 / 192.0; // world units of one pixel of the 1080 × 1920 screen
constexpr double kFineStep = 0.05, kCoarseStep = 0.15;
// Taps on a flipper tried with each pull, seconds after the release.
const std::vector<double> kTapDelays = {0.5, 0.9, 1.3};

void writeFile(const fs::path& path, const std::string& text) {
    std::ofstream f(path, std::ios::binary | std::ios::trunc);
    f << text;
    if (!f) throw std::runtime_error("cannot write " + path.string());
}

std::unique_ptr<Game> levelGame(const Registry& r, const std::string& assetsDir, const std::string& scene) {
    GameOptions o;
    o.assetsDir = assetsDir;
    auto g = std::make_unique<Game>(r, o);
    g->setErrorSink([](const std::string&) {});
    startGame(*g, scene);
    return g;
}

/// The one-shot wins over a grid of pulls.
struct Grid {
    std::vector<Vec2> pulls;
    std::vector<double> tap; ///< the winning tap delay of each pull; -2: the pull does not win
    [[nodiscard]] double share() const {
        if (pulls.empty()) return 0;
        return static_cast<double>(std::count_if(tap.begin(), tap.end(), [](double t) { return t > -2; })) /
               static_cast<double>(pulls.size());
    }
};

Grid measureGrid(const ShotTrial& trial, double step) {
    Grid g;
    g.pulls = trial.gridPulls(step);
    g.tap.assign(g.pulls.size(), -2);
    for (size_t i = 0; i < g.pulls.size(); ++i) {
        if (trial.wins(g.pulls[i])) {
            g.tap[i] = -1;
            continue;
        }
        if (!trial.hasFlipper()) continue;
        for (double t : kTapDelays)
            if (trial.wins(g.pulls[i], t)) {
                g.tap[i] = t;
                break;
            }
    }
    return g;
}

/// The winning pull with the most winning pulls within 20 px of it: the middle of the widest win.
std::optional<size_t> widestWin(const Grid& g) {
    std::optional<size_t> best;
    int bestCount = -1;
    for (size_t i = 0; i < g.pulls.size(); ++i) {
        if (g.tap[i] <= -2) continue;
        int n = 0;
        for (size_t j = 0; j < g.pulls.size(); ++j)
            if (g.tap[j] > -2 && (g.pulls[j] - g.pulls[i]).magnitude() <= 20 * kPixel + 1e-6) ++n;
        if (n > bestCount) {
            bestCount = n;
            best = i;
        }
    }
    return best;
}

std::string scriptOf(const std::vector<RecordedShot>& shots) {
    std::vector<std::pair<double, std::string>> lines;
    for (const auto& s : shots) {
        lines.emplace_back(s.at, fmt::format("{:.4f} shot {:.4f} {:.4f} {:.4f} {:.4f} {}\n", s.at, s.from.x, s.from.y, s.pull.x, s.pull.y, s.drag));
        if (s.tapAfter >= 0) {
            double at = s.at + s.tapAfter;
            lines.emplace_back(at, fmt::format("{:.4f} press {:.4f} {:.4f}\n", at, s.tapPos.x, s.tapPos.y));
            lines.emplace_back(at + s.tapHold, fmt::format("{:.4f} release\n", at + s.tapHold));
        }
    }
    std::stable_sort(lines.begin(), lines.end(), [](auto& a, auto& b) { return a.first < b.first; });
    std::string s;
    for (auto& l : lines) s += l.second;
    return s;
}

/// The share of a solution's replays that still win with every pull moved `radius` in one of twelve
/// directions.
double robustness(const Registry& r, const std::string& dir, const std::string& scene, const std::vector<RecordedShot>& shots, double radius) {
    int won = 0;
    constexpr int kDirections = 12;
    for (int k = 0; k < kDirections; ++k) {
        double a = 2 * M_PI * k / kDirections;
        auto moved = shots;
        for (auto& s : moved) s.pull = s.pull + Vec2{static_cast<float>(std::cos(a) * radius), static_cast<float>(std::sin(a) * radius)};
        auto g = levelGame(r, dir, scene);
        won += playLevel(*g, InputScript::parse(scriptOf(moved), scene + ".txt"), kReplaySeconds).won;
    }
    return static_cast<double>(won) / kDirections;
}

double initialDifficulty(const P1Band& band) {
    double mid = std::max(0.004, (band.min + band.max) / 2);
    return std::clamp(std::log(0.12 / mid) / std::log(0.12 / 0.008), 0.0, 1.0);
}

struct Candidate {
    std::string scene, solution, kind;
    std::vector<std::string> mechanisms;
    double p1 = 0, robust5 = 0, robust20 = 0, human = 0;
    int shots = 0, attempt = 0;
};

class LevelWork {
public:
    LevelWork(const Registry& r, const GeneratorOptions& o, const LevelTargets& t, const std::vector<std::string>& mechanisms,
              std::function<void(const std::string&)> say)
        : r_(r), o_(o), t_(t), mechanisms_(mechanisms), say_(std::move(say)), scene_(std::to_string(t.level)),
          scenePath_(fs::path(o.assetsDir) / "scenes" / (scene_ + ".json")),
          solutionPath_(fs::path(o.assetsDir) / "solutions" / (scene_ + ".txt")) {}

    GeneratedLevel run() {
        GeneratedLevel result;
        result.level = t_.level;
        if (o_.layoutOnly) {
            LevelLayout layout = makeLayout(t_, mechanisms_, 0, {initialDifficulty(t_.p1)});
            writeFile(scenePath_, sceneJson(layout));
            fs::remove(solutionPath_);
            result.kind = layout.kind();
            result.mechanisms = layout.mechanisms;
            say_(fmt::format("level {}: {} written, not measured", scene_, result.kind));
            return result;
        }
        double d = initialDifficulty(t_.p1), lo = 0, hi = 1;
        std::optional<Candidate> kept;
        std::vector<Candidate> near; // passed everything but the band
        for (int attempt = 0; attempt < o_.attempts && !kept; ++attempt) {
            if (!mayOverwrite(scenePath_.string())) {
                result.skipped = true;
                return result;
            }
            LevelLayout layout = makeLayout(t_, mechanisms_, attempt, {d});
            if (!layout.complete) {
                say_(fmt::format("level {} attempt {}: no room for every mechanism", scene_, attempt + 1));
                continue;
            }
            Candidate c;
            c.scene = sceneJson(layout);
            c.kind = layout.kind();
            c.mechanisms = layout.mechanisms;
            c.attempt = attempt;
            writeFile(scenePath_, c.scene);
            int verdict = judge(c);
            if (verdict == 0) {
                kept = c;
            } else if (verdict != 3) {
                // Too easy: more pins, wider apart, guarded; too hard: less.
                int dir = verdict > 0 ? 1 : -1;
                (dir > 0 ? lo : hi) = d;
                d = hi - lo > 0.02 ? (lo + hi) / 2 : std::clamp(d + 0.15 * dir, 0.0, 1.0);
                if ((verdict == 1 || verdict == -1) && !c.solution.empty() && t_.rangeBand.contains(c.p1)) near.push_back(c);
            }
        }
        if (!kept && !near.empty()) {
            // The one nearest its own band, within the range's.
            auto gap = [&](const Candidate& c) { return c.p1 < t_.p1.min ? t_.p1.min - c.p1 : c.p1 - t_.p1.max; };
            kept = *std::min_element(near.begin(), near.end(), [&](auto& a, auto& b) { return gap(a) < gap(b); });
            result.relaxed = true;
            result.why = fmt::format("one-shot share {:.2f}% outside {:.2f}–{:.2f}%, within the range's {:.2f}–{:.2f}%", kept->p1 * 100,
                                     t_.p1.min * 100, t_.p1.max * 100, t_.rangeBand.min * 100, t_.rangeBand.max * 100);
        }
        if (!kept) {
            fs::remove(solutionPath_);
            result.why = "no layout met the targets";
            say_(fmt::format("level {}: {} in {} attempts", scene_, result.why, o_.attempts));
            return result;
        }
        writeFile(scenePath_, kept->scene);
        writeFile(solutionPath_, kept->solution);
        result.solved = true;
        result.attempt = kept->attempt;
        result.shots = kept->shots;
        result.p1 = kept->p1;
        result.robust5 = kept->robust5;
        result.robust20 = kept->robust20;
        result.human = kept->human;
        result.kind = kept->kind;
        result.mechanisms = kept->mechanisms;
        say_(fmt::format("level {}{}: {} | P1 {:.2f}% (band {:.2f}–{:.2f}%) | {} shot(s), ±5px {:.0f}%, ±20px {:.0f}%, person {:.0f}%{}{}",
                         scene_, t_.easy ? " (easy)" : "", kept->kind, kept->p1 * 100, t_.p1.min * 100, t_.p1.max * 100, kept->shots,
                         kept->robust5 * 100, kept->robust20 * 100, kept->human * 100,
                         kept->attempt ? fmt::format(" at attempt {}", kept->attempt + 1) : "", result.relaxed ? " — relaxed: " + result.why : ""));
        return result;
    }

private:
    /// 0: keep; 1 / -1: too easy / too hard after the full measurement (c.p1 is set); 2 / -2: the same
    /// from the quick screen; 3: fails otherwise.
    int judge(Candidate& c) {
        auto assets = std::make_shared<AssetCache>(r_, o_.assetsDir);
        ShotTrial trial(r_, o_.assetsDir, scene_, assets);
        if (!trial.ready()) return 3;
        Grid coarse = measureGrid(trial, kCoarseStep);
        double quick = coarse.share(), slack = 1.0 / static_cast<double>(std::max<size_t>(1, coarse.pulls.size()));
        if (quick > t_.p1.max * 1.8 + slack) return 2;
        if (t_.p1.min >= 0.02 && quick < t_.p1.min * 0.3) return -2;
        if (quick == 0 && t_.p1.min > 0.01) return -2;
        Grid fine = measureGrid(trial, kFineStep);
        c.p1 = fine.share();
        int band = c.p1 > t_.p1.max ? 1 : c.p1 < t_.p1.min ? -1 : 0;
        if (c.p1 <= 0) return -1;
        // The stored solution: the middle of the widest one-shot win, else the solver's shots.
        std::vector<RecordedShot> shots;
        if (auto i = widestWin(fine)) {
            RecordedShot s;
            s.at = ShotTrial::kShotAt;
            s.from = trial.from();
            s.pull = fine.pulls[*i];
            if (fine.tap[*i] >= 0) {
                auto one = readShots(trial.script(s.pull, fine.tap[*i]));
                if (!one.empty()) s = one.front();
            }
            shots = {s};
        }
        std::string why;
        auto assess = [&](const std::vector<RecordedShot>& sh) {
            c.robust5 = robustness(r_, o_.assetsDir, scene_, sh, 5 * kPixel);
            c.robust20 = c.robust5 >= 0.95 ? robustness(r_, o_.assetsDir, scene_, sh, 20 * kPixel) : 0;
            return c.robust5 >= 0.95 && c.robust20 >= 0.7;
        };
        bool robust = !shots.empty() && assess(shots);
        if (!robust) {
            SolverOptions so;
            so.assetsDir = o_.assetsDir;
            so.assets = assets;
            so.scene = scene_;
            so.maxShots = o_.maxShots;
            so.threads = 1;
            so.allowPull = pullEndsOnScreen;
            Solution sol = solveLevel(r_, so);
            if (!sol.found) return band ? band : 3;
            auto solved = readShots(sol.script);
            if (!assess(solved)) return band ? band : 3;
            shots = solved;
        }
        std::string script = scriptOf(shots);
        if (!levelChecksOut(r_, o_.assetsDir, scene_, script, why)) return band ? band : 3;
        HumanOptions h;
        h.trials = 40;
        h.threads = 1;
        h.seed = t_.seed;
        c.human = playLikeAHuman(r_, o_.assetsDir, scene_, shots, h).winRate();
        if (c.human < 0.4) return band ? band : 3;
        c.shots = static_cast<int>(shots.size());
        c.solution = fmt::format("# Wins level {} in {} shot(s); found by pinfall-generate.\n{}", scene_, c.shots, script);
        return band;
    }

    const Registry& r_;
    const GeneratorOptions& o_;
    LevelTargets t_;
    std::vector<std::string> mechanisms_;
    std::function<void(const std::string&)> say_;
    std::string scene_;
    fs::path scenePath_, solutionPath_;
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
    MechanismSchedule schedule(table, [&](int level) { return mayOverwrite(sceneFile(level)); });

    std::vector<int> levels;
    std::vector<GeneratedLevel> results;
    for (int level = o.from; level <= o.to; ++level) {
        if (std::find(buildList.begin(), buildList.end(), std::to_string(level)) == buildList.end())
            throw std::runtime_error(fmt::format("level {} is not in assets/build.json", level));
        LevelTargets t = table.targetsFor(level);
        if (!t.generated || !mayOverwrite(sceneFile(level))) {
            GeneratedLevel skipped;
            skipped.level = level;
            skipped.skipped = true;
            results.push_back(skipped);
            continue;
        }
        levels.push_back(level);
    }
    std::vector<GeneratedLevel> done(levels.size());
    std::atomic<size_t> next{0};
    unsigned n = o.threads > 0 ? static_cast<unsigned>(o.threads) : std::max(1u, std::thread::hardware_concurrency());
    std::vector<std::thread> pool;
    std::exception_ptr failure;
    std::mutex failureLock;
    for (unsigned w = 0; w < n; ++w)
        pool.emplace_back([&] {
            for (size_t i; (i = next++) < levels.size();) {
                try {
                    LevelTargets t = table.targetsFor(levels[i]);
                    done[i] = LevelWork(r, o, t, schedule.mechanismsFor(levels[i]), say).run();
                } catch (...) {
                    std::lock_guard lock(failureLock);
                    if (!failure) failure = std::current_exception();
                }
            }
        });
    for (auto& t : pool) t.join();
    if (failure) std::rethrow_exception(failure);
    results.insert(results.end(), done.begin(), done.end());
    std::sort(results.begin(), results.end(), [](auto& a, auto& b) { return a.level < b.level; });
    return results;
}

} // namespace pf
