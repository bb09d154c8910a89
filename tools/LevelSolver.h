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

/// Whether a pull from `from` ends on a 9:16 screen around the level's camera (at the origin, 5 units
/// up and down), with a little room at the edges.
bool pullEndsOnScreen(Vec2 from, Vec2 pull);

/// Finds a sequence of slingshot shots that wins a level: shot by shot, the pull (direction and length)
/// that knocks the most pins, replaying from the start for every candidate (a level replays exactly).
Solution solveLevel(const Registry& registry, const SolverOptions& options);

} // namespace pf
