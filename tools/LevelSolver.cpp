#include "tools/LevelSolver.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <optional>
#include <thread>
#include <tuple>

#include <fmt/format.h>

#include "app/LevelPlay.h"
#include "app/Startup.h"
#include "core/FingerArea.h"
#include "core/GameManagerNew.h"
#include "core/PlayerController1New.h"
#include "core/TrajectoryNew2.h"
#include "core/Vocabulary.h"
#include "engine/AssetCache.h"
#include "engine/Camera.h"
#include "engine/Game.h"
#include "engine/physics/Rigidbody2D.h"
#include "launchers/PlayerController.h"
#include "engine/physics/BoxCollider2D.h"
#include "mechanisms/Bubble.h"
#include "mechanisms/ButtonLvl4.h"
#include "mechanisms/Flipper.h"
#include "tools/HumanPlay.h"
#include "tools/LevelMeasure.h"

namespace pf {

namespace {

struct Shot {
    double time;
    Vec2 from;
    Vec2 pull;
    /// A tap after the shot (bursting a bubble, kicking a flipper): when, in script time; negative for none.
    double tapAt = -1;
    Vec2 tapPos{};
    bool tapKnown = false; ///< tapPos has been read from the game at tapAt
};

/// The drag of a shot and the frame it takes to let go.
constexpr double kShotLength = 0.3 + 1.0 / 60.0;

std::string scriptOf(const std::vector<Shot>& shots) {
    std::vector<std::pair<double, std::string>> lines;
    for (auto& sh : shots) {
        lines.emplace_back(sh.time, fmt::format("{:.4f} shot {:.4f} {:.4f} {:.4f} {:.4f} 0.3\n", sh.time, sh.from.x, sh.from.y,
                                                sh.pull.x, sh.pull.y));
        if (sh.tapAt >= 0 && sh.tapKnown) {
            lines.emplace_back(sh.tapAt, fmt::format("{:.4f} press {:.4f} {:.4f}\n", sh.tapAt, sh.tapPos.x, sh.tapPos.y));
            lines.emplace_back(sh.tapAt + 2.0 / 60.0, fmt::format("{:.4f} release\n", sh.tapAt + 2.0 / 60.0));
        }
    }
    std::stable_sort(lines.begin(), lines.end(), [](auto& a, auto& b) { return a.first < b.first; });
    std::string s;
    for (auto& l : lines) s += l.second;
    return s;
}

std::unique_ptr<Game> freshGame(const Registry& r, const SolverOptions& o) {
    GameOptions go;
    go.assetsDir = o.assetsDir;
    go.assets = o.assets;
    auto g = std::make_unique<Game>(r, go);
    g->setErrorSink([](const std::string&) {});
    startGame(*g, o.scene);
    return g;
}

/// The waiting ball: tagged "Player", with its slingshot behaviour (or the earlier slingshot's), not yet shot.
GameObject* waitingBall(Game& g) {
    for (GameObject* o : g.findAllWithTag(vocab::kPlayer)) {
        if (auto* pc = o->getComponent<PlayerController1New>(); pc && pc->started() && !pc->freeBallCheck && o->layer() == 0)
            return o;
        if (auto* pc = o->getComponent<PlayerController>(); pc && pc->started() && !pc->removed() && !pc->freeBallCheck)
            return o;
    }
    return nullptr;
}

/// What a tap would be for now: a bubble that holds a ball, else a flipper's tap area.
std::optional<Vec2> tapTarget(Game& g) {
    for (Bubble* b : g.findObjectsOfType<Bubble>())
        if (b->otherRb) return b->gameObject().position().xy();
    if (auto* f = g.findObjectOfType<Flipper>()) return f->gameObject().position().xy();
    return std::nullopt;
}

bool hasTapTargets(Game& g) { return g.findObjectOfType<Bubble>() || g.findObjectOfType<Flipper>(); }

struct Trial {
    LevelOutcome outcome;
    double nextReady = -1; ///< when the next ball waits, if it does
    Vec2 nextFrom{};
    Shot last{}; ///< the last shot as played, its tap read from the game
    int switchesPressed = 0; ///< progress that knocks no pin yet: a switch that opens the way
};

int pressedSwitches(Game& g) {
    int n = 0;
    for (ButtonLvl4* b : g.findObjectsOfType<ButtonLvl4>())
        if (auto* box = b->gameObject().getComponent<BoxCollider2D>(); box && !box->enabled()) ++n;
    return n;
}

/// Plays the shots; after the last one watches until the level ends or a fresh ball waits.
Trial play(const Registry& r, const SolverOptions& o, const std::vector<Shot>& shots) {
    std::vector<Shot> played = shots;
    Shot* last = played.empty() ? nullptr : &played.back();
    if (last && last->tapAt >= 0 && !last->tapKnown) {
        // Where to tap is read from a first run up to the tap; written with the script's rounding, so the
        // recorded script replays exactly what was tried.
        last->tapAt = std::round(last->tapAt * 60.0) / 60.0;
        auto probe = freshGame(r, o);
        Shot tap = *last;
        last->tapAt = -1;
        LevelOutcome before = playLevel(*probe, InputScript::parse(scriptOf(played), "candidate"), tap.tapAt);
        std::optional<Vec2> at = before.won || before.lost ? std::nullopt : tapTarget(*probe);
        if (at) {
            auto rounded = [](float v) { return std::stof(fmt::format("{:.4f}", v)); };
            tap.tapPos = {rounded(at->x), rounded(at->y)};
            tap.tapKnown = true;
            *last = tap;
        }
    }
    auto g = freshGame(r, o);
    InputScriptPlayer player(InputScript::parse(scriptOf(played), "candidate"));
    const double dt = 1.0 / 60.0;
    double watchFrom = last ? last->time + 0.5 : 0.0;
    long frames = static_cast<long>((watchFrom + o.shotTimeout) * 60.0 + 0.5);
    Trial t;
    uint64_t shotBall = 0;
    bool watching = false;
    size_t givenBack = 0;
    for (long i = 0; i < frames; ++i) {
        player.apply(*g, static_cast<double>(i) * dt);
        g->frame(static_cast<float>(dt));
        t.outcome.seconds = static_cast<double>(i + 1) * dt;
        // Won as the last tin falls (the message comes later); tins count only once the first shot is due.
        t.outcome.won = g->log().contains("YouWin!") ||
                        (!played.empty() && t.outcome.seconds > played.front().time && wonForCertain(*g));
        t.outcome.lost = g->log().contains("GameOver");
        if (t.outcome.won || t.outcome.lost) break;
        if (t.outcome.seconds + 1e-9 < watchFrom) continue;
        if (!watching) {
            watching = true;
            if (GameObject* b = g->findWithTag(vocab::kPlayer)) shotBall = b->id();
            givenBack = g->log().count("FreeBall");
            continue;
        }
        // A ball back in the pouch waits again where it waited before, once its spring has settled it.
        if (t.nextReady < 0 && last && g->log().count("FreeBall") > givenBack) {
            t.nextReady = t.outcome.seconds + 1.0;
            t.nextFrom = last->from;
        }
        GameObject* b = waitingBall(*g);
        if (t.nextReady < 0 && b && b->id() != shotBall) {
            t.nextReady = t.outcome.seconds + 0.5;
            t.nextFrom = b->position().xy();
        }
        bool tapDone = !last || last->tapAt < 0 || t.outcome.seconds > last->tapAt + 0.1;
        // With every pin down the win is only a moment away (the earlier slingshot's next ball comes sooner).
        auto* gm = g->findComponentWithTag<GameManagerNew>(vocab::kGameManager);
        bool cleared = gm && gm->clearedToWin();
        if (t.nextReady >= 0 && t.outcome.seconds >= t.nextReady + 0.1 && tapDone && !cleared) break;
    }
    if (auto* gm = g->findComponentWithTag<GameManagerNew>(vocab::kGameManager)) {
        t.outcome.pinsLeft = gm->noOfPins;
        t.outcome.ballsLeft = gm->noOfBalls;
    }
    t.switchesPressed = pressedSwitches(*g);
    if (last) t.last = *last;
    return t;
}

/// Shot by shot, the pull that knocks the most tins.
Solution searchShots(const Registry& r, const SolverOptions& o) {
    Solution sol;
    // Where the first ball waits, and where the camera looks (pulls are judged on the screen).
    Vec2 from{}, camera{};
    // Pull lengths: shares of the slingshot's reach, which is also its launch cap (past it only the aim
    // gets finer); the earlier slingshot flings with its spring from where the ball is held, at most its
    // reach away.
    std::vector<float> lengths;
    for (float share : {0.6f, 0.7f, 0.8f, 0.9f, 1.0f, 1.2f, 1.45f, 1.7f}) lengths.push_back(share * 1.3f);
    // The longest pull in each direction is looked for between these.
    float shortest = 0.6f * 1.3f, longest = 1.7f * 1.3f;
    {
        auto g = freshGame(r, o);
        for (int i = 0; i < 60; ++i) {
            g->input().beginFrame();
            g->frame(1 / 60.0f);
        }
        GameObject* b = waitingBall(*g);
        if (!b) return sol;
        from = b->position().xy();
        if (Camera* cam = g->mainCamera()) camera = cam->gameObject().position().xy();
        if (auto* early = b->getComponent<PlayerController>()) {
            lengths.clear();
            for (int i = 1; i <= 8; ++i)
                lengths.push_back(early->minStretch + (early->maxStretch - early->minStretch) * static_cast<float>(i) / 8);
            shortest = 0.9f;
            longest = 3.0f;
        } else if (auto* t = b->getComponent<TrajectoryNew2>()) {
            for (float& l : lengths) l *= t->maxStretch / 1.3f;
            shortest = lengths.front();
            longest = lengths.back();
        }
    }
    bool taps = false;
    {
        auto g = freshGame(r, o);
        taps = hasTapTargets(*g);
    }
    // A candidate is a pull and, in levels with something to tap, how long after the release to tap.
    struct Candidate {
        Vec2 pull;
        double tapAfter = -1;
    };
    std::vector<double> tapDelays = {-1};
    if (taps)
        for (int i = 1; i <= 14; ++i) tapDelays.push_back(0.2 * i);
    std::vector<Candidate> cands;
    for (double tap : tapDelays)
        for (int a = kAimFrom; a <= kAimTo; a += 5)
            for (float len : lengths) {
                float rad = static_cast<float>(a) * kDeg2Rad;
                cands.push_back({{-std::cos(rad) * len, -std::sin(rad) * len}, tap});
            }

    // Runs every candidate as the next shot, in parallel; results in the order of `list`.
    auto evaluate = [&](const std::vector<Shot>& before, double at, Vec2 origin, const std::vector<Candidate>& list) {
        std::vector<Trial> results(list.size());
        std::atomic<size_t> next{0};
        unsigned n = o.threads > 0 ? static_cast<unsigned>(o.threads) : std::max(1u, std::thread::hardware_concurrency());
        std::vector<std::thread> pool;
        for (unsigned w = 0; w < n; ++w)
            pool.emplace_back([&] {
                for (size_t i; (i = next++) < list.size();) {
                    auto tried = before;
                    Shot s{at, origin, list[i].pull};
                    if (list[i].tapAfter >= 0) s.tapAt = at + kShotLength + list[i].tapAfter;
                    tried.push_back(s);
                    results[i] = play(r, o, tried);
                    if (o.progress && o.verbose)
                        o.progress(fmt::format("  pull ({:.2f},{:.2f}) tap {:.1f}: won {} pins {} t {:.2f}", list[i].pull.x,
                                               list[i].pull.y, list[i].tapAfter, results[i].outcome.won,
                                               results[i].outcome.pinsLeft, results[i].outcome.seconds));
                }
            });
        for (auto& th : pool) th.join();
        return results;
    };
    // A shot is good when it knocks many pins and its near neighbours do as well: a solution that
    // only just works breaks at the smallest change to the level. A shot without a tap comes first.
    auto rank = [](const Trial& t) {
        return std::make_tuple(t.outcome.won ? 1 : 0, t.outcome.lost ? 0 : 1, -t.outcome.pinsLeft, t.switchesPressed);
    };

    std::vector<Shot> shots;
    double readyAt = 1.2;
    auto allowed = [&](Vec2 origin, Vec2 pull) { return !o.allowPull || o.allowPull(origin - camera, pull); };
    for (int k = 0; k < o.maxShots; ++k) {
        std::vector<Candidate> usable;
        for (const Candidate& c : cands)
            if (allowed(from, c.pull)) usable.push_back(c);
        if (o.allowPull) {
            // A finger pulling as far as the screen lets it: the longest allowed pull in each direction.
            for (double tap : tapDelays)
                for (int a = kAimFrom; a <= kAimTo; a += 5) {
                    float rad = static_cast<float>(a) * kDeg2Rad;
                    Vec2 dir{-std::cos(rad), -std::sin(rad)};
                    if (allowed(from, dir * longest) || !allowed(from, dir * shortest)) continue;
                    float lo = shortest, hi = longest;
                    for (int i = 0; i < 20; ++i) (allowed(from, dir * ((lo + hi) / 2)) ? lo : hi) = (lo + hi) / 2;
                    usable.push_back({dir * (lo * 0.995f), tap});
                }
        }
        if (usable.empty()) break;
        std::vector<Trial> trials = evaluate(shots, readyAt, from, usable);
        std::vector<size_t> order(usable.size());
        for (size_t i = 0; i < order.size(); ++i) order[i] = i;
        std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) { return rank(trials[a]) > rank(trials[b]); });
        auto top = rank(trials[order[0]]);
        size_t bestIndex = order[0];
        int bestSupport = -1;
        for (size_t j = 0; j < std::min<size_t>(order.size(), 12) && rank(trials[order[j]]) == top; ++j) {
            const Candidate& c = usable[order[j]];
            float len = c.pull.magnitude(), ang = std::atan2(-c.pull.y, -c.pull.x);
            std::vector<Candidate> around;
            for (auto [da, dl] : {std::pair{0.035f, 0.0f}, {-0.035f, 0.0f}, {0.0f, 0.08f}, {0.0f, -0.08f}}) {
                Vec2 pull{-std::cos(ang + da) * (len + dl), -std::sin(ang + da) * (len + dl)};
                if (allowed(from, pull)) around.push_back({pull, c.tapAfter});
            }
            int support = 0;
            for (const Trial& t : evaluate(shots, readyAt, from, around)) support += rank(t) >= top;
            if (support > bestSupport) {
                bestSupport = support;
                bestIndex = order[j];
            }
            if (support == 4) break;
        }
        const Trial& best = trials[bestIndex];
        shots.push_back(best.last);
        if (o.progress)
            o.progress(fmt::format("shot {}: pull ({:.2f}, {:.2f}){} leaves {} pins{}, {} of 4 neighbours as good", k + 1,
                                   usable[bestIndex].pull.x, usable[bestIndex].pull.y,
                                   best.last.tapKnown ? fmt::format(" and a tap at {:.2f} s", best.last.tapAt) : "",
                                   best.outcome.pinsLeft, best.outcome.won ? ", wins" : "", bestSupport));
        if (best.outcome.won) {
            sol.found = true;
            sol.script = scriptOf(shots);
            sol.shots = k + 1;
            sol.seconds = best.outcome.seconds;
            return sol;
        }
        if (best.outcome.lost || best.nextReady < 0) break;
        readyAt = best.nextReady;

        from = best.nextFrom;
    }
    return sol;
}

MeasureOptions measureOf(const SolverOptions& o) {
    MeasureOptions m;
    m.assetsDir = o.assetsDir;
    m.assets = o.assets;
    m.threads = o.threads;
    m.shotTimeout = o.shotTimeout;
    return m;
}

struct Seed {
    Vec2 end;
    double clearance;
};

/// The seed of the error drawn for a finalist pull's replays (not the level report's).
constexpr uint64_t kChoiceSeed = 7919;

/// The widest winning patch in a finer grid around `centre`.
std::optional<WidestWin> refineAround(const Registry& r, const MeasureOptions& m, const SolverOptions& o,
                                      const LevelRig& rig, Vec2 centre, double radius, double grid) {
    PullMap w;
    w.rig = rig;
    w.grid = grid;
    const int n = static_cast<int>(std::ceil(radius / grid - 1e-9));
    w.cols = w.rows = 2 * n + 1;
    w.origin = centre - Vec2{static_cast<float>(n * grid), static_cast<float>(n * grid)};
    fillPullMap(r, m, o.scene, w);
    if (o.allowPull)
        for (int row = 0; row < w.rows; ++row)
            for (int c = 0; c < w.cols; ++c)
                if (!o.allowPull(rig.from - rig.camera, w.end(c, row) - rig.from)) w.wins[static_cast<size_t>(row * w.cols + c)] = 0;
    return widestWin(w);
}

/// The best one-shot solution: the middle of the widest winning patch.
Solution searchOneShot(const Registry& r, const SolverOptions& o, const MeasureOptions& m, const LevelRig& rig) {
    Solution sol;
    auto say = [&](const std::string& line) {
        if (o.progress) o.progress(line);
    };
    PullMap coarse;
    if (o.oneShotMap) {
        coarse = *o.oneShotMap;
    } else {
        MeasureOptions g = m;
        g.grid = o.oneShotGrid;
        oneShotShare(r, g, o.scene, &coarse);
    }
    const auto clear = clearances(coarse);
    std::vector<Seed> cells;
    for (int row = 0; row < coarse.rows; ++row)
        for (int c = 0; c < coarse.cols; ++c)
            if (double d = clear[static_cast<size_t>(row * coarse.cols + c)]; d > 0) cells.push_back({coarse.end(c, row), d});
    say(fmt::format("one shot: {} of {} pull ends win on a {:.3f} grid", cells.size(), coarse.aimed, coarse.grid));
    if (cells.empty()) {
        // Narrow wins fall between the grid's points: the aims of the shot-by-shot search, one shot each.
        std::vector<Vec2> aims;
        for (int a = kAimFrom; a <= kAimTo; a += 5)
            for (float share : {0.6f, 0.7f, 0.8f, 0.9f, 1.0f, 1.2f, 1.45f, 1.7f}) {
                float rad = static_cast<float>(a) * kDeg2Rad;
                Vec2 pull = Vec2{-std::cos(rad), -std::sin(rad)} * (share * rig.reach);
                if (fingerArea().contains(rig.from + pull - rig.camera) &&
                    (!o.allowPull || o.allowPull(rig.from - rig.camera, pull)))
                    aims.push_back(pull);
            }
        std::vector<char> won(aims.size(), 0);
        MeasureOptions single = m;
        single.threads = 1;
        parallelFor(aims.size(), o.threads, [&](size_t i) { won[i] = pullsWin(r, single, o.scene, rig, {aims[i]}) ? 1 : 0; });
        for (size_t i = 0; i < aims.size(); ++i)
            if (won[i]) cells.push_back({rig.from + aims[i], 0});
        say(fmt::format("one shot: {} of {} aims win", cells.size(), aims.size()));
    }
    if (cells.empty()) return sol;
    // The widest few patches, each looked at closer.
    std::stable_sort(cells.begin(), cells.end(), [](const Seed& a, const Seed& b) { return a.clearance > b.clearance; });
    std::vector<Seed> seeds;
    for (const Seed& c : cells) {
        bool apart = std::all_of(seeds.begin(), seeds.end(),
                                 [&](const Seed& s) { return distance(s.end, c.end) > 3 * coarse.grid; });
        if (apart) seeds.push_back(c);
        if (seeds.size() == 3) break;
    }
    const double fine = std::min(0.05, coarse.grid / 2);
    MeasureOptions single = m;
    single.threads = 1;
    // How wide a patch is on a grid is not quite what a person's aim meets: each patch's middle is tried
    // with the error of a person's pull (drawn apart from the level report's), and the one that holds
    // best is stored.
    MeasureOptions aimed = m;
    aimed.seed = kChoiceSeed;
    struct Finalist {
        WidestWin win;
        std::string script;
        double held = 0;
        bool holds = false;
    };
    std::optional<Finalist> best;
    auto consider = [&](const WidestWin& win) {
        Finalist f{win, {}};
        if (!pullsWin(r, single, o.scene, rig, {f.win.pull}, &f.script)) return;
        const auto shots = readShots(f.script);
        const double at5 = jitterRobustness(r, aimed, o.scene, shots, 5, kJitterSamples);
        const double at20 = jitterRobustness(r, aimed, o.scene, shots, 20, kJitterSamples);
        f.holds = at5 >= kHeldAt5px && at20 >= kHeldAt20px;
        f.held = at5 + at20;
        if (!best || std::tie(f.holds, f.held, f.win.clearance) > std::tie(best->holds, best->held, best->win.clearance)) best = f;
    };
    // Each patch's middle on the finer grid, and on a finer one still (a speck of loss can move it).
    for (const Seed& s : seeds) {
        auto w = refineAround(r, m, o, rig, s.end, s.clearance + coarse.grid, fine);
        if (!w) continue;
        consider(*w);
        if (auto closer = refineAround(r, m, o, rig, w->end, w->clearance + fine, fine / 2); closer && distance(closer->end, w->end) > 1e-6)
            consider(*closer);
    }
    if (!best) return sol;
    sol.found = true;
    sol.script = best->script;
    sol.shots = 1;
    sol.clearance = best->win.clearance;
    say(fmt::format("shot 1: pull ({:.3f}, {:.3f}) wins, {:.3f} from the nearest losing pull end", best->win.pull.x,
                    best->win.pull.y, best->win.clearance));
    return sol;
}

} // namespace

bool pullEndsOnScreen(Vec2 from, Vec2 pull) { return fingerArea().contains(from + pull); }

Solution solveLevel(const Registry& r, const SolverOptions& options) {
    SolverOptions o = options;
    if (!o.assets) o.assets = std::make_shared<AssetCache>(r, o.assetsDir);
    const MeasureOptions m = measureOf(o);
    const LevelRig rig = levelRig(r, m, o.scene);
    Solution sol;
    if (!rig.found) return sol;
    if (!o.shotByShot) sol = searchOneShot(r, o, m, rig);
    if (!sol.found && o.maxShots > 1) sol = searchShots(r, o);
    if (!sol.found) return sol;
    Replay rep = replaySolution(r, m, o.scene, sol.script);
    sol.found = rep.won;
    sol.stars = rep.stars;
    sol.seconds = rep.clearedAt;
    return sol;
}

std::string solutionHeader(const std::string& scene, int shots, int stars, const std::string& turns,
                           const std::string& foundBy) {
    std::string stated = stars >= 0 ? fmt::format(", {} star{}", stars, stars == 1 ? "" : "s") : "";
    return fmt::format("# Wins level {} in {} {}{}; found by {}.\n", scene, shots, turns, stated, foundBy);
}

namespace {
std::string levelHeader(const std::string& text) {
    std::string first = text.substr(0, text.find('\n'));
    return first.rfind("# Wins level ", 0) == 0 ? first : std::string();
}
} // namespace

int recordedShots(const std::string& text) {
    const std::string first = levelHeader(text);
    const auto at = first.find(" shot(s)");
    if (at == std::string::npos) return -1;
    size_t from = at;
    while (from > 0 && std::isdigit(static_cast<unsigned char>(first[from - 1]))) --from;
    return from == at ? -1 : std::stoi(first.substr(from, at - from));
}

std::string recordedFinder(const std::string& text) {
    const std::string first = levelHeader(text);
    const auto at = first.find("; found by ");
    if (at == std::string::npos) return {};
    std::string by = first.substr(at + 11);
    if (!by.empty() && by.back() == '.') by.pop_back();
    return by;
}

int recordedStars(const std::string& text) {
    const std::string first = text.substr(0, text.find('\n'));
    if (first.rfind("# Wins level ", 0) != 0) return -1;
    const auto at = first.find(" star");
    if (at == std::string::npos) return -1;
    size_t from = at;
    while (from > 0 && std::isdigit(static_cast<unsigned char>(first[from - 1]))) --from;
    if (from == at) return -1;
    return std::stoi(first.substr(from, at - from));
}

} // namespace pf
