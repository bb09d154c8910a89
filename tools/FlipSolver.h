#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/Math.h"
#include "tools/FlipLayout.h"

namespace pf {

class Registry;

struct FlipSolverOptions {
    std::string assetsDir;
    std::string scene;     ///< a flip level of the build list
    std::string sceneFile; ///< or a scene file (its name gives the build position)
    int threads = 0;       ///< 0: one per core
    int samples = 300;     ///< random arrangements tried before searching around the closest ones
    int climbs = 8;        ///< closest arrangements searched around when no sample passes
    int climbSteps = 60;   ///< tries per search
    uint64_t seed = 1;
    double watch = 7; ///< seconds of play after the tap on the ball
    /// Stop as soon as the ball alone passes, or the random arrangements pass less or more often than
    /// this (a level maker that would not keep the level anyway).
    bool stopEarly = false;
    double wantRateFrom = 0, wantRateTo = 1;
    std::function<void(const std::string&)> progress;
};

/// An obstacle as the level has it when it opens.
struct FlipObstacle {
    enum class Kind { Move, Turn, Both };
    std::string name;
    Kind kind = Kind::Move;
    Vec2 pos{};
    Vec2 pressAt{}; ///< a point on its collider, where a finger presses it
    FlipBox box{};
    [[nodiscard]] bool moves() const { return kind != Kind::Turn; }
    [[nodiscard]] bool turns() const { return kind != Kind::Move; }
};

/// Where each obstacle is to be and whether it is turned over.
struct FlipArrangement {
    std::vector<Vec2> pos;
    std::vector<bool> turned;
};

struct FlipTrial {
    bool passed = false;
    bool lost = false;    ///< the ball fell into a dead zone
    double closest = 1e9; ///< nearest the ball came to the goal (by way of a hat when that is nearer)
    double seconds = 0;
};

struct FlipSolution {
    bool found = false;
    bool idlePasses = false; ///< dropping the ball without touching anything passes (a fault of the level)
    std::string script;
    int manipulations = 0; ///< drags and double taps before the tap on the ball
    int support = 0;       ///< of 4 slightly shifted copies of the arrangement, how many pass too
    double passRate = 0;   ///< share of the random arrangements that pass
    double seconds = 0;    ///< when the level is passed, in script time
    int tried = 0;
};

/// The obstacles of a flip level, when the ball first waits and the camera has settled; `readyAt` is
/// the script time from which fingers may act.
std::vector<FlipObstacle> flipObstacles(const Registry& registry, const FlipSolverOptions& o, double& readyAt,
                                        Vec2& ball);
/// The input script that arranges the obstacles so and then taps the ball.
std::string flipScript(const std::vector<FlipObstacle>& obstacles, const FlipArrangement& a, double readyAt,
                       Vec2 ball);
/// Plays a script on a fresh game of the level.
FlipTrial playFlipScript(const Registry& registry, const FlipSolverOptions& o, const std::string& script,
                         double until);
/// Finds drags and double taps that, followed by the tap on the ball, pass the level.
FlipSolution solveFlipLevel(const Registry& registry, const FlipSolverOptions& o);

} // namespace pf
