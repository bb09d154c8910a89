#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/Math.h"

namespace pf {

class AssetCache;
class Registry;
struct PullMap;

struct SolverOptions {
    std::string assetsDir;
    /// What every trial game reads from `assetsDir`; made by solveLevel when empty.
    std::shared_ptr<AssetCache> assets;
    std::string scene;
    int maxShots = 3;
    int threads = 0; ///< 0: one per core
    double shotTimeout = 14; ///< seconds of game time to watch one shot
    bool verbose = false; ///< report every candidate shot, not only the chosen ones
    std::function<void(const std::string&)> progress;
    /// Which pulls a shot may use, from where the ball waits; all when unset. A finger stays on the
    /// screen, so a level meant for players wants pulls that end on it.
    std::function<bool(Vec2 from, Vec2 pull)> allowPull;
    /// The grid of pull end points over the finger area searched for a one-shot win first (world units).
    double oneShotGrid = 0.15;
    /// A one-shot map already measured (oneShotShare's), searched instead of a new grid.
    const PullMap* oneShotMap = nullptr;
    /// Skip the one-shot search: shot by shot from the start (a level whose one-shot wins are too
    /// narrow to store, but whose tins fall to one shot each).
    bool shotByShot = false;
};

struct Solution {
    bool found = false;
    std::string script; ///< an input script that wins the level
    int shots = 0;
    double seconds = 0;
    int stars = 0; ///< what the replay of `script` earns (balls left when the last tin falls, at most 3)
    /// For a one-shot solution: how far its pull end is from the nearest losing (or unreachable) end
    /// point found, world units.
    double clearance = 0;
};

/// The directions a level is played in: shots from this many degrees below the horizon (a pull up and
/// to the left) to this many above it (a pull nearly straight down), to the right.
inline constexpr int kAimFrom = -10;
inline constexpr int kAimTo = 85;

/// Whether a pull from `from` ends where a finger can end it: on the screen, above the banner ad
/// (fingerArea()).
bool pullEndsOnScreen(Vec2 from, Vec2 pull);

/// Finds the best way to win a slingshot level. One shot first: the pull end points of a grid over the
/// finger area (or `oneShotMap`) and the solver's own aims, each played as one shot (won when the last
/// tin falls); the stored pull is the middle of the widest winning patch, refined on finer grids around
/// the widest patches. Only when no one shot wins: shot by shot, the pull (direction and length) that
/// knocks the most tins, replaying from the start for every candidate (a level replays exactly). The
/// solution is replayed once more for its stars.
Solution solveLevel(const Registry& registry, const SolverOptions& options);

/// The first line of a solution file: "# Wins level 30 in 1 shot(s), 3 stars; found by pinfall-solve."
/// (`turns` names what is counted; bonus scenes have no stars, give -1).
std::string solutionHeader(const std::string& scene, int shots, int stars, const std::string& turns = "shot(s)",
                           const std::string& foundBy = "pinfall-solve");

/// The stars a level's solution file records in its first line (as solutionHeader writes it); -1 when
/// it records none (bonus scenes write theirs in their own words).
int recordedStars(const std::string& solutionText);
/// The shots a level's solution file records in its first line ("in 2 shot(s)"); -1 when none.
int recordedShots(const std::string& solutionText);
/// What found it, as the first line says ("pinfall-solve"); empty when it does not say.
std::string recordedFinder(const std::string& solutionText);

} // namespace pf
