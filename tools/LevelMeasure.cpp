/*
 * Judges a level by playing its scene in real Game instances, stepped in fixed frames and fed by
 * input scripts. A rig is read first: where the ball waits, where the camera stands and whether
 * taps matter. A pull map then lays a grid of finger positions round that ball, and each aiming
 * one is played in a game of its own to see whether it wins. Clearance, widest win and overlap are
 * worked out from a filled map without playing again. Finished solutions are replayed as scripts,
 * as they are, with their pulls moved, or the way a person would play them. Games of one
 * measurement share an asset cache, and parallel runs write only to their own result slot.
 */
#include "tools/LevelMeasure.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <functional>
#include <random>
#include <set>
#include <thread>

#include <fmt/format.h>

#include "app/Startup.h"
#include "core/GameManagerNew.h"
#include "core/PlayerController1New.h"
#include "core/TrajectoryNew2.h"
#include "core/Vocabulary.h"
#include "engine/AssetCache.h"
#include "engine/Camera.h"
#include "engine/Game.h"
#include "engine/InputScript.h"
#include "engine/physics/Rigidbody2D.h"
#include "launchers/PlayerController.h"
#include "mechanisms/Bomb.h"
#include "mechanisms/Bubble.h"
#include "mechanisms/Flipper.h"
#include "tools/HumanPlay.h"
#include "tools/LevelSolver.h"

namespace pf {

namespace {

// Script times are frame numbers multiplied by this step, so input and simulation share one clock.
constexpr double kFrame = 1.0 / 60.0;
// Seconds from press to release, written into each shot line and used to work out when the ball
// has left.
constexpr double kDrag = 0.3;
/// A person sees the next ball a moment before pulling it.
constexpr double kNextShotPause = 0.5;
/// A person taps this long after the cue (the ball caught by a bubble, or coming onto a flipper).
constexpr double kTapReaction = 0.15;
// Turns a finger error in pixels into world units: 5 px is about 0.026, 20 px about 0.104.
constexpr double kPixelsPerUnit = 192;

// Callers store the result in their own copy of the options, so that all the games they start
// share one cache instead of making one each.
std::shared_ptr<AssetCache> cacheOf(const Registry& r, const MeasureOptions& o) {
    return o.assets ? o.assets : std::make_shared<AssetCache>(r, o.assetsDir);
}

// Each trial gets a new game, so nothing a previous pull moved or broke carries over. Messages
// sent to the error sink are dropped, so a scene that goes wrong shows up only as a ball not found
// or a level not won.
std::unique_ptr<Game> freshGame(const Registry& r, const MeasureOptions& o, const std::string& scene) {
    GameOptions go;
    go.assetsDir = o.assetsDir;
    go.assets = o.assets;
    auto g = std::make_unique<Game>(r, go);
    g->setErrorSink([](const std::string&) {});
    startGame(*g, scene);
    return g;
}


/// The ball a finger can pull now, on either slingshot.
GameObject* waitingBall(Game& g) {
    // The first ball that qualifies is taken. One marked for destruction can still be found by its
    // tag, so it is passed over before its components are asked.
    for (GameObject* o : g.findAllWithTag(vocab::kPlayer)) {
        if (o->pendingDestroy()) continue;
        if (auto* pc = o->getComponent<PlayerController1New>()) {
            auto* t = o->getComponent<TrajectoryNew2>();
            if (pc->started() && !pc->spent && !pc->isPressed && !pc->freeBallCheck && (!t || !t->isBallThrown) &&
                o->layer() == 0)
                return o;
        }
        if (auto* pc = o->getComponent<PlayerController>(); pc && pc->started() && !pc->removed() && !pc->freeBallCheck)
            return o;
    }
    return nullptr;
}


// `pull` is the offset from the ball to the finger's end, not a position on the screen.
std::string shotLine(double at, Vec2 from, Vec2 pull) {
    return fmt::format("{:.4f} shot {:.4f} {:.4f} {:.4f} {:.4f} {}\n", at, from.x, from.y, pull.x, pull.y, kDrag);
}

} // namespace

// Returns only when every index is done. `work` runs on several threads at once, so it may write
// only to what belongs to its index, and it must not throw: an exception leaving a thread ends the
// program.
void parallelFor(size_t count, int threads, const std::function<void(size_t)>& work) {
    unsigned n = threads > 0 ? static_cast<unsigned>(threads) : std::max(1u, std::thread::hardware_concurrency());
    // No more threads than items, yet at least one, which finds nothing to do when `count` is 0.
    n = std::min<unsigned>(n, static_cast<unsigned>(std::max<size_t>(1, count)));
    std::atomic<size_t> next{0};
    std::vector<std::thread> pool;
    for (unsigned w = 0; w < n; ++w)
        pool.emplace_back([&] {
            // The shared counter gives each index to exactly one worker. A worker stuck on a long
            // game does not hold back the rest, as it would with fixed slices.
            for (size_t i; (i = next++) < count;) work(i);
        });
    for (auto& t : pool) t.join();
}

// `found` stays false when no ball waits after the opening second; the other functions then play
// nothing and report no win.
LevelRig levelRig(const Registry& r, const MeasureOptions& options, const std::string& scene) {
    MeasureOptions o = options;
    o.assets = cacheOf(r, options);
    auto g = freshGame(r, o, scene);
    // One second without input lets the scene start up and its ball become ready to pull.
    for (int i = 0; i < 60; ++i) {
        g->input().beginFrame();
        g->frame(static_cast<float>(kFrame));
    }
    LevelRig rig;
    GameObject* b = waitingBall(*g);
    if (!b) return rig;
    rig.found = true;
    rig.from = b->position().xy();
    if (Camera* cam = g->mainCamera()) rig.camera = cam->gameObject().position().xy();
    if (auto* early = b->getComponent<PlayerController>())
        rig.reach = early->maxStretch;
    else if (auto* t = b->getComponent<TrajectoryNew2>())
        rig.reach = t->maxStretch;
    // Noted once here, so that pullsWin looks for tap cues only in levels that have something to
    // tap.
    rig.taps = g->findObjectOfType<Bubble>() || g->findObjectOfType<Flipper>();
    return rig;
}

// Plays the pulls in order, one for each ball that comes to wait, and tells whether the level is
// won. `played` is appended to, not cleared: it receives every shot and tap as script lines, which
// can be replayed later.
bool pullsWin(const Registry& r, const MeasureOptions& o, const std::string& scene, const LevelRig& rig,
              const std::vector<Vec2>& pulls, std::string* played) {
    if (!rig.found || pulls.empty()) return false;
    auto g = freshGame(r, o, scene);
    InputScriptPlayer player{InputScript{}};
    size_t shot = 0;
    // `readyAt` is when the present ball was first seen waiting, or -1 while none is.
    double busyUntil = 0, readyAt = -1, lastShotAt = 0;
    double tapFrom = -1, tapDue = -1; // after a shot: when a cue may come; when the tap is due
    // Room for the first shot, one timeout per pull and three settling times; a game still
    // undecided after that counts as lost.
    const long frames = static_cast<long>((kFirstShotAt + 3 * o.settle + o.shotTimeout * static_cast<double>(pulls.size())) / kFrame);
    for (long i = 0; i < frames; ++i) {
        const double now = static_cast<double>(i) * kFrame;
        if (tapFrom >= 0 && now >= tapFrom) {
            // The first cue only sets the time of the tap, one reaction later. There is at most
            // one tap for each shot.
            if (tapDue < 0) {
                if (tapCue(*g)) tapDue = now + kTapReaction;
            } else if (now + kFrame + 1e-9 >= tapDue) {
                // The cue is asked for again when the tap is due, since its place may have
                // changed. If it has gone, no tap is made and the search ends until the next shot.
                Vec2 at = tapCue(*g).value_or(Vec2{});
                if (tapCue(*g)) {
                    std::string lines =
                        fmt::format("{:.4f} press {:.4f} {:.4f}\n{:.4f} release\n", now, at.x, at.y, now + 2 * kFrame);
                    if (played) *played += lines;
                    player.add(InputScript::parse(lines));
                }
                tapFrom = tapDue = -1;
            }
        }
        // Input goes in before the frame is run, so a tap added just above acts in this same
        // frame.
        player.apply(*g, now);
        g->frame(static_cast<float>(kFrame));
        const double t = now + kFrame;
        auto* gm = g->findComponentWithTag<GameManagerNew>(vocab::kGameManager);
        // Ends the game as soon as the win can no longer be lost, without waiting for its message.
        // A level that counts as cleared before any shot does not pass here.
        if (shot > 0 && wonForCertain(*g)) return true;
        if (g->log().contains("YouWin!")) return true;
        if (g->log().contains("GameOver")) return false;
        if (shot > 0 && gm && gm->clearedToWin()) continue; // a bomb may yet cancel the win: its message decides
        // While a drag is under way no new ball is looked for. A press at 2.0 keeps this closed
        // until 2.35: 0.3 of drag and three frames.
        if (t < busyUntil) continue;
        GameObject* ball = waitingBall(*g);
        if (!ball) {
            readyAt = -1;
            if (shot > 0 && t - lastShotAt > o.shotTimeout) return false;
            continue;
        }
        if (readyAt < 0) readyAt = t;
        // With no pulls left, the last shot still gets time to bring something down; a ball that
        // has waited for `settle` seconds means it did not.
        if (shot >= pulls.size()) {
            if (t - readyAt >= o.settle || t - lastShotAt > o.shotTimeout) return false;
            continue;
        }
        double press = shot == 0 ? std::max(kFirstShotAt, t) : std::max(t, readyAt + kNextShotPause);
        // Only later shots wait here. The first is written into the script at once, even when its
        // press lies ahead, and `busyUntil` covers the wait.
        if (press > t + 1e-9 && shot > 0) continue; // waiting for the pause; decide again next frame
        // Read from the ball itself and not from the rig, because a later ball need not wait at
        // the same spot.
        const Vec2 from = ball->position().xy();
        Vec2 pull = pulls[shot];
        const std::string line = shotLine(press, from, pull);
        if (played) *played += line;
        player.add(InputScript::parse(line));
        busyUntil = press + kDrag + 3 * kFrame;
        lastShotAt = press;
        readyAt = -1;
        ++shot;
        if (rig.taps) {
            // Cues count from the release on, not from the press.
            tapFrom = press + kDrag;
            tapDue = -1;
        }
    }
    return false;
}

// Row 0 is the lowest and column 0 the leftmost; the result is a world position.
Vec2 PullMap::end(int col, int row) const {
    return {origin.x + static_cast<float>(col * grid), origin.y + static_cast<float>(row * grid)};
}

int PullMap::winCount() const { return static_cast<int>(std::count(wins.begin(), wins.end(), 1)); }

// Gives offsets from the ball, the form pullsWin takes, so they can be compared between levels
// whose slingshots stand apart.
std::vector<Vec2> PullMap::winningPulls() const {
    std::vector<Vec2> out;
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < cols; ++c)
            if (winsAt(c, r)) out.push_back(end(c, r) - rig.from);
    return out;
}

// The finger area is relative to the camera, hence the subtraction. The ball flies against the
// pull, so the pull is negated before its angle is taken: (-1, -1) aims at 45 degrees. The small
// tolerance keeps ends lying right on a limit.
bool isAimingEnd(const LevelRig& rig, Vec2 end) {
    const Vec2 pull = end - rig.from;
    if (!fingerArea().contains(end - rig.camera) || pull.magnitude() < kShortestAimingPull) return false;
    const double angle = std::atan2(-pull.y, -pull.x) / static_cast<double>(kDeg2Rad);
    return angle >= kAimFrom - 1e-6 && angle <= kAimTo + 1e-6;
}

// Sets up the grid with every cell losing and plays nothing. Without a ball it has no cells.
PullMap pullMapFrame(const LevelRig& rig, double grid) {
    PullMap map;
    map.rig = rig;
    map.grid = grid;
    if (map.rig.found) {
        // The box that holds the aiming ends: from the finger area's bottom left corner to just past the
        // ball, up to the shallowest aiming direction.
        const FingerArea area = fingerArea();
        const Vec2 cam = map.rig.camera, from = map.rig.from;
        const double left = area.left + cam.x, bottom = area.bottom + cam.y;
        const double right = from.x + 0.1;
        const double top = from.y + (from.x - left) * std::tan(-kAimFrom * static_cast<double>(kDeg2Rad)) + grid;
        // The origin is rounded up to a multiple of the grid: with a left edge of -1.93 and a grid
        // of 0.1 it is -1.9. The 1e-6 absorbs rounding, so a quotient of -18.9999999 gives -19 and
        // does not lose a column.
        map.origin = {static_cast<float>(std::ceil(left / grid - 1e-6) * grid),
                      static_cast<float>(std::ceil(bottom / grid - 1e-6) * grid)};
        // The cast drops the fraction and the 1 counts the origin's own column: from -1.9 to -1.05
        // at 0.1 is 8.5 steps, so 9 columns, the last at -1.1.
        map.cols = std::max(0, static_cast<int>((right - map.origin.x) / grid) + 1);
        map.rows = std::max(0, static_cast<int>((top - map.origin.y) / grid) + 1);
    }
    map.wins.assign(static_cast<size_t>(map.cols * map.rows), 0);
    return map;
}

// The cache is settled before the rig is read, so that game and all those of the map use the same
// one. `mapOut` may be null when only the share is wanted.
double oneShotShare(const Registry& r, const MeasureOptions& options, const std::string& scene, PullMap* mapOut) {
    MeasureOptions o = options;
    o.assets = cacheOf(r, options);
    PullMap map = pullMapFrame(levelRig(r, o, scene), o.grid);
    fillPullMap(r, o, scene, map);
    double share = map.share();
    if (mapOut) *mapOut = std::move(map);
    return share;
}

namespace {

// Plays every aiming end of the map's grid that `wanted` picks; the others count as losing.
template <class Wanted>
void fillPullMapWhere(const Registry& r, const MeasureOptions& options, const std::string& scene, PullMap& map, Wanted wanted) {
    MeasureOptions o = options;
    o.assets = cacheOf(r, options);
    map.wins.assign(static_cast<size_t>(map.cols * map.rows), 0);
    map.aimed = 0;
    if (!map.rig.found) return;
    std::vector<size_t> cells;
    for (size_t i = 0; i < map.wins.size(); ++i) {
        // Cells are stored row by row: with 9 columns, index 20 is column 2 of row 2.
        const Vec2 end = map.end(static_cast<int>(i) % map.cols, static_cast<int>(i) / map.cols);
        if (!isAimingEnd(map.rig, end)) continue;
        // Counted before `wanted` is asked, so a partly played map has the same number of aiming
        // ends as a full one.
        ++map.aimed;
        if (wanted(end)) cells.push_back(i);
    }
    // Only the cells to be played are shared out, and each worker writes just its own cell of
    // `wins`.
    parallelFor(cells.size(), o.threads, [&](size_t k) {
        const size_t i = cells[k];
        Vec2 end = map.end(static_cast<int>(i) % map.cols, static_cast<int>(i) / map.cols);
        map.wins[i] = pullsWin(r, o, scene, map.rig, {end - map.rig.from}) ? 1 : 0;
    });
}

} // namespace

void fillPullMap(const Registry& r, const MeasureOptions& options, const std::string& scene, PullMap& map) {
    fillPullMapWhere(r, options, scene, map, [](Vec2) { return true; });
}

// A cheaper pass for a fine grid: only ends within `radius` of a win on the coarse map are played.
// A winning spot the coarse map missed stays marked as losing, and without coarse wins nothing is
// played. `map` must already have its frame.
void fillPullMapNear(const Registry& r, const MeasureOptions& options, const std::string& scene, PullMap& map,
                     const PullMap& coarse, double radius) {
    std::vector<Vec2> near;
    for (int row = 0; row < coarse.rows; ++row)
        for (int col = 0; col < coarse.cols; ++col)
            if (coarse.winsAt(col, row)) near.push_back(coarse.end(col, row));
    fillPullMapWhere(r, options, scene, map,
                     [&](Vec2 end) { return std::any_of(near.begin(), near.end(), [&](Vec2 p) { return distance(p, end) <= radius; }); });
}

// For each winning cell, how far the finger may stray in world units before it reaches a losing
// one; losing cells get 0. Ends that were not played count as losing too.
std::vector<double> clearances(const PullMap& m) {
    std::vector<double> out(m.wins.size(), 0);
    std::vector<std::pair<int, int>> losing;
    for (int r = 0; r < m.rows; ++r)
        for (int c = 0; c < m.cols; ++c)
            if (!m.winsAt(c, r)) losing.emplace_back(c, r);
    for (int r = 0; r < m.rows; ++r)
        for (int c = 0; c < m.cols; ++c) {
            if (!m.winsAt(c, r)) continue;
            // Past the grid's edge a finger cannot go: as good as losing, one cell out.
            double nearest = std::min({c + 1, r + 1, m.cols - c, m.rows - r});
            // Measured in cells: a losing cell two columns and one row away is 2.236 off, which on
            // a grid of 0.1 becomes 0.224.
            for (auto [lc, lr] : losing) nearest = std::min(nearest, std::hypot(lc - c, lr - r));
            out[static_cast<size_t>(r * m.cols + c)] = nearest * m.grid;
        }
    return out;
}

// Empty when nothing wins.
std::optional<WidestWin> widestWin(const PullMap& m) {
    std::optional<WidestWin> best;
    const std::vector<double> clear = clearances(m);
    for (int r = 0; r < m.rows; ++r)
        for (int c = 0; c < m.cols; ++c) {
            if (!m.winsAt(c, r)) continue;
            const double clearance = clear[static_cast<size_t>(r * m.cols + c)];
            // The margin keeps rounding noise from deciding between equals: on a tie the first one
            // scanned stays, which is the lowest row, then the leftmost column.
            if (!best || clearance > best->clearance + 1e-9) best = WidestWin{m.end(c, r), m.end(c, r) - m.rig.from, clearance};
        }
    return best;
}

// The part of the smaller set of winning pulls that also wins in the other level: 3 shared out of
// 4 and 10 gives 0.75. Dividing by the smaller set makes a level whose wins lie wholly inside
// another's score 1.
double pullOverlap(const PullMap& a, const PullMap& b) {
    const double cell = std::max(a.grid, b.grid);
    auto keys = [cell](const PullMap& m) {
        std::set<std::pair<long, long>> k;
        // Both maps are rounded to the coarser grid, so different grids can be compared; at 0.1 a
        // pull of (-0.93, -0.48) becomes (-9, -5). Fine pulls that share a cell count once.
        for (Vec2 p : m.winningPulls()) k.emplace(std::lround(p.x / cell), std::lround(p.y / cell));
        return k;
    };
    auto ka = keys(a), kb = keys(b);
    if (ka.empty() || kb.empty()) return 0;
    const auto& small = ka.size() <= kb.size() ? ka : kb;
    const auto& large = ka.size() <= kb.size() ? kb : ka;
    size_t both = 0;
    for (auto& k : small) both += large.count(k);
    return static_cast<double>(both) / static_cast<double>(small.size());
}

std::string scriptOfShots(const std::vector<RecordedShot>& shots) {
    std::vector<std::pair<double, std::string>> lines;
    for (const RecordedShot& s : shots) {
        lines.emplace_back(s.at, fmt::format("{:.4f} shot {:.4f} {:.4f} {:.4f} {:.4f} {}\n", s.at, s.from.x, s.from.y,
                                             s.pull.x, s.pull.y, s.drag));
        // A negative `tapAfter` means the shot has no tap; otherwise it counts from the press of
        // the shot.
        if (s.tapAfter >= 0) {
            double at = s.at + s.tapAfter;
            lines.emplace_back(at, fmt::format("{:.4f} press {:.4f} {:.4f}\n", at, s.tapPos.x, s.tapPos.y));
            lines.emplace_back(at + s.tapHold, fmt::format("{:.4f} release\n", at + s.tapHold));
        }
    }
    // A tap may come later than the next shot's press, so the lines are put in order of time. The
    // stable sort keeps a press ahead of its release when both have the same time.
    std::stable_sort(lines.begin(), lines.end(), [](auto& x, auto& y) { return x.first < y.first; });
    std::string out;
    for (auto& l : lines) out += l.second;
    return out;
}

// Clearing the level is not enough while a bomb remains, since it could still turn the win into a
// loss.
bool wonForCertain(Game& g) {
    auto* gm = g.findComponentWithTag<GameManagerNew>(vocab::kGameManager);
    return gm && gm->clearedToWin() && g.findObjectsOfType<Bomb>().empty();
}

// Plays a script for at most 60 seconds of game time. Unlike pullsWin it decides nothing along the
// way: shots and taps come at the times written in the script.
Replay replaySolution(const Registry& r, const MeasureOptions& options, const std::string& scene,
                      const std::string& script) {
    MeasureOptions o = options;
    o.assets = cacheOf(r, options);
    auto g = freshGame(r, o, scene);
    const InputScript parsed = InputScript::parse(script, scene + " solution");
    InputScriptPlayer player(parsed);
    Replay rep;
    const long frames = static_cast<long>(60.0 / kFrame);
    for (long i = 0; i < frames; ++i) {
        const double now = static_cast<double>(i) * kFrame;
        player.apply(*g, now);
        g->frame(static_cast<float>(kFrame));
        auto* gm = g->findComponentWithTag<GameManagerNew>(vocab::kGameManager);
        // A cleared state in the first second is not taken as a win. The time is kept only once,
        // as it later separates the shots that counted from those pressed after the win.
        if (!rep.won && now > 1.0 && gm && gm->clearedToWin()) {
            rep.won = true;
            rep.clearedAt = now + kFrame;
        }
        if (g->log().contains("GameOver")) {
            rep.won = false; // a bomb set off after the last tin fell still loses
            break;
        }
        // Stops early only when the stars for the balls now left have been logged; stopping at the
        // win itself would miss them.
        if (rep.won && wonForCertain(*g) && g->log().contains("Stars- " + std::to_string(gm ? gm->noOfBalls : 0))) break;
    }
    // The last such line stands. The 7 skips the prefix, so "Stars- 2" reads as 2.
    for (const std::string& line : g->log().lines())
        if (line.rfind("Stars- ", 0) == 0) rep.stars = std::clamp(std::atoi(line.c_str() + 7), 0, 3);
    // Stars may have been logged before a bomb undid the win.
    if (!rep.won) rep.stars = 0;
    if (auto* gm = g->findComponentWithTag<GameManagerNew>(vocab::kGameManager)) rep.ballsLeft = gm->noOfBalls;
    // The shots that were pressed before the last tin fell.
    for (const RecordedShot& s : readShots(script, scene + " solution"))
        if (!rep.won || s.at < rep.clearedAt) ++rep.shots;
    return rep;
}

// The share of replays that still win when each shot's pull is moved by up to `pixels` along both
// axes, every shot by its own amount. Timing and taps stay as recorded.
double jitterRobustness(const Registry& r, const MeasureOptions& options, const std::string& scene,
                        const std::vector<RecordedShot>& solution, double pixels, int samples) {
    if (solution.empty() || samples <= 0) return 0;
    MeasureOptions o = options;
    o.assets = cacheOf(r, options);
    // Chars and not bools: a vector of bool packs neighbours into one word, and threads writing
    // them at once would clash.
    std::vector<char> won(static_cast<size_t>(samples), 0);
    const double spread = pixels / kPixelsPerUnit;
    parallelFor(won.size(), o.threads, [&](size_t i) {
        // Each sample has its own generator, seeded from the run's seed, its index and the
        // distance, so the result does not depend on the number of threads or their order.
        std::mt19937_64 rng(o.seed * 0x9E3779B97F4A7C15ull + i * 0x100000001B3ull + static_cast<uint64_t>(pixels * 1000));
        std::uniform_real_distribution<double> u(-spread, spread);
        std::vector<RecordedShot> moved = solution;
        for (RecordedShot& s : moved) {
            s.pull.x += static_cast<float>(u(rng));
            s.pull.y += static_cast<float>(u(rng));
        }
        MeasureOptions one = o;
        one.threads = 1;
        won[i] = replaySolution(r, one, scene, scriptOfShots(moved)).won ? 1 : 0;
    });
    return static_cast<double>(std::count(won.begin(), won.end(), 1)) / samples;
}

// Passes the seed, threads and shared cache on to the human player and keeps only its win rate.
double humanWinRate(const Registry& r, const MeasureOptions& options, const std::string& scene,
                    const std::vector<RecordedShot>& solution, int trials) {
    HumanOptions h;
    h.trials = trials;
    h.seed = options.seed;
    h.threads = options.threads;
    h.assets = cacheOf(r, options);
    return playLikeAHuman(r, options.assetsDir, scene, solution, h).winRate();
}

// Pulls to try when nothing is known about a level: three lengths, each at every fifth degree of
// the aiming range, the shortest first. They are neither cut to a slingshot's reach nor checked
// against the screen here.
std::vector<Vec2> blindPullCandidates() {
    std::vector<Vec2> out;
    for (float len : {1.0f, 1.5f, 2.2f})
        for (int a = kAimFrom; a <= kAimTo; a += 5) {
            float rad = static_cast<float>(a) * kDeg2Rad;
            // Points away from the shot: aiming at 45 degrees with length 1 pulls to (-0.707,
            // -0.707).
            out.push_back({-std::cos(rad) * len, -std::sin(rad) * len});
        }
    return out;
}

} // namespace pf
