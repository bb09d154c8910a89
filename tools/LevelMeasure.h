#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/FingerArea.h"
#include "engine/Math.h"

namespace pf {

class AssetCache;
class Game;
class Registry;
struct RecordedShot;

/// How a slingshot level is measured. Every trial is a fresh game at 60 frames per second; trials run on
/// `threads` threads and share one asset cache (made from `assetsDir` when empty; make a new one after
/// rewriting a scene file, the cache keeps files as first read).
struct MeasureOptions {
    std::string assetsDir;
    std::shared_ptr<AssetCache> assets;
    int threads = 0; ///< 0: one per core
    /// Distance between the pull end points tried, world units (192 px a unit on a 1080 × 1920 screen).
    double grid = 0.05;
    /// Seconds of game time a shot is watched at most.
    double shotTimeout = 14;
    /// Once the next ball has waited this long with tins standing, the shot has not won.
    double settle = 1.5;
    uint64_t seed = 1;
};

/// Runs work(0) … work(count − 1) on `threads` threads (0: one per core), each index once.
void parallelFor(size_t count, int threads, const std::function<void(size_t)>& work);

/// The grid for quick screening: about a tenth of the trials of the default one.
inline constexpr double kQuickGrid = 0.15;

/// Where a level's first ball waits and what a finger can reach, read from the level after its first
/// second.
struct LevelRig {
    bool found = false; ///< a ball waits on a slingshot
    Vec2 from{};        ///< the waiting ball, world units
    Vec2 camera{};      ///< the camera's place: the finger area is around it
    float reach = 0;    ///< the longest pull that still adds power
    bool taps = false;  ///< the level has something to tap (a bubble, a flipper)
};
LevelRig levelRig(const Registry& registry, const MeasureOptions& options, const std::string& scene);

/// The shortest pull counted as aiming: shorter ones barely leave the slingshot.
inline constexpr float kShortestAimingPull = 0.3f;

/// Whether a pull ending at `end` is one a level is aimed with: the end on the finger area (fingerArea(),
/// around the camera), the pull at least kShortestAimingPull long and in the aiming directions
/// (kAimFrom … kAimTo, a pull down and to the left that shoots up and to the right).
bool isAimingEnd(const LevelRig& rig, Vec2 end);

/// The pull end points of a grid and which of them win the level in one shot.
struct PullMap {
    LevelRig rig;
    Vec2 origin{}; ///< the end point of cell (0, 0): the finger area's bottom left
    double grid = 0;
    int cols = 0, rows = 0;
    std::vector<char> wins; ///< row-major from the bottom left; 1 where the shot wins
    int aimed = 0;          ///< the cells whose end point is an aiming end (isAimingEnd), the only ones tried

    /// The end point of a grid cell, world units.
    [[nodiscard]] Vec2 end(int col, int row) const;
    [[nodiscard]] bool winsAt(int col, int row) const { return wins[static_cast<size_t>(row * cols + col)] != 0; }
    [[nodiscard]] int winCount() const;
    [[nodiscard]] double share() const { return aimed == 0 ? 0 : static_cast<double>(winCount()) / aimed; }
    /// The winning pulls (end − ball), world units.
    [[nodiscard]] std::vector<Vec2> winningPulls() const;
};

/// The first shot after one second, as every stored solution's (script time of the press).
inline constexpr double kFirstShotAt = 1.2;

/// P1: the share of the aiming ends (isAimingEnd) on a grid whose one shot (pressed at kFirstShotAt,
/// dragged 0.3 s) wins the level: its last tin falls before the next ball has waited a moment. A bubble or flipper, if any,
/// is tapped when a person would: 0.15 s after the ball is caught or comes down onto the paddle.
/// `map`, when given, receives every point's outcome. 0 for a level without a slingshot ball.
double oneShotShare(const Registry& registry, const MeasureOptions& options, const std::string& scene,
                    PullMap* map = nullptr);

/// What a stored solution must hold: the shares of its replays with 5 and with 20 px of a person's error
/// (jitterRobustness) that still win, and how many replays measure each.
inline constexpr double kHeldAt5px = 0.95;
inline constexpr double kHeldAt20px = 0.7;
inline constexpr int kJitterSamples = 40;

/// Whether a level is won as it stands, as the game will say `popupDelay` later: every tin down,
/// nothing has lost it, and no bomb is left that could still go off and cancel the win.
bool wonForCertain(Game& game);

/// Whether these pulls, shot in turn by the level's balls (the first at kFirstShotAt, each later one
/// half a second after its ball waits; a ball given back takes the next pull), win the level. With one
/// pull this is one trial of oneShotShare.
/// `played`, when given, receives the input script played (shots and taps), which replays the same.
bool pullsWin(const Registry& registry, const MeasureOptions& options, const std::string& scene,
              const LevelRig& rig, const std::vector<Vec2>& pulls, std::string* played = nullptr);

/// The one-shot outcome of every cell of `map` (its rig, origin, grid and size set) whose end point is
/// an aiming end; the other cells lose and are not counted.
void fillPullMap(const Registry& registry, const MeasureOptions& options, const std::string& scene, PullMap& map);

/// The cells of a grid over the aiming ends of a level (rig, origin, grid and size set; nothing won yet).
PullMap pullMapFrame(const LevelRig& rig, double grid);

/// Like fillPullMap, but plays only the cells within `radius` of a winning cell of `coarse` (a map of the
/// same level on a coarser grid); the others count as losing. Every aiming end is counted in `aimed`.
/// A quick look for wide winning patches: a narrow one away from the coarse grid's points is missed.
void fillPullMapNear(const Registry& registry, const MeasureOptions& options, const std::string& scene, PullMap& map,
                     const PullMap& coarse, double radius);

/// How far each winning cell of a map is from the nearest losing one (or the map's edge), world units;
/// 0 for a losing cell.
std::vector<double> clearances(const PullMap& map);

/// A winning pull end farthest from any losing (or unreachable) one: the centre of the widest winning
/// region, and that distance in world units. Nothing when no pull wins.
struct WidestWin {
    Vec2 end{};
    Vec2 pull{};
    double clearance = 0;
};
std::optional<WidestWin> widestWin(const PullMap& map);

/// How much two levels' winning pulls coincide: the share of the smaller set of winning pulls that
/// wins the other level too (pulls compared on the coarser of the two grids). 0 when either has none.
double pullOverlap(const PullMap& a, const PullMap& b);

/// The share of `samples` replays of a solution, every pull end moved by up to `pixels` along each axis
/// (uniform; 192 px a world unit), that still win. Seeded by options.seed.
double jitterRobustness(const Registry& registry, const MeasureOptions& options, const std::string& scene,
                        const std::vector<RecordedShot>& solution, double pixels, int samples);

/// The share of `trials` games a simulated person (playLikeAHuman: 20 px scatter, up to 0.5 s late)
/// wins with the solution. Seeded by options.seed.
double humanWinRate(const Registry& registry, const MeasureOptions& options, const std::string& scene,
                    const std::vector<RecordedShot>& solution, int trials);

/// Blind play: pulls a person could make without looking at the level (the same finger movement from
/// the ball in every level). The candidates are every 5° of the aiming range at three lengths; the
/// fixed pull and the recipe that the report and the check use are recorded in the level table.
std::vector<Vec2> blindPullCandidates();

/// The solution script of shots (the format of assets/solutions, without the comment line).
std::string scriptOfShots(const std::vector<RecordedShot>& shots);

/// The replay of a script from a fresh start, played until the level is won (its last tin down) or
/// lost, or 60 s pass: shots taken and stars earned (0 when not won).
struct Replay {
    bool won = false;
    int shots = 0;
    int stars = 0;
    int ballsLeft = 0;
    double clearedAt = 0; ///< when the last tin fell, script time
};
Replay replaySolution(const Registry& registry, const MeasureOptions& options, const std::string& scene,
                      const std::string& script);

} // namespace pf
