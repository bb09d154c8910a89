#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/Math.h"

namespace pf {

class AssetCache;
class Registry;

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
};

struct Solution {
    bool found = false;
    std::string script; ///< an input script that wins the level
    int shots = 0;
    double seconds = 0;
};

/// The directions a level is played in: shots from this many degrees below the horizon (a pull up and
/// to the left) to this many above it (a pull nearly straight down), to the right.
inline constexpr int kAimFrom = -10;
inline constexpr int kAimTo = 85;

/// Whether a pull from `from` ends where a finger can end it: on the screen, above the banner ad
/// (fingerArea()).
bool pullEndsOnScreen(Vec2 from, Vec2 pull);

/// Finds a sequence of slingshot shots that wins a level: shot by shot, the pull (direction and length)
/// that knocks the most pins, replaying from the start for every candidate (a level replays exactly).
Solution solveLevel(const Registry& registry, const SolverOptions& options);

} // namespace pf
