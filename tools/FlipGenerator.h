#pragma once
#include <functional>
#include <string>
#include <vector>

#include "tools/FlipLayout.h"

namespace pf {

class Registry;

/// What a flip level of the menu is built around, from the first group to the last: the obstacles alone,
/// then hats, gravity zones and dead zones one at a time, then together.
struct FlipRecipe {
    enum class Theme { Open, Cage, Lift, Spikes, CageSpikes, LiftSpikes, All };
    Theme theme = Theme::Open;
    int planks = 0, flippers = 0, hooks = 0;
    int ledges = 0;         ///< fixed ledges and blocks in the way
    int spikes = 0;         ///< dead zones inside the field
    int decoys = 0;         ///< hats or zones that lead nowhere useful
    double maxPassRate = 1; ///< the share of random arrangements that may pass, at most
    double minPassRate = 0; ///< and at least
    int minManipulations = 1;
};

/// The recipe of "Level N" (1 .. 60).
FlipRecipe flipRecipe(int level);
/// A layout for the recipe, drawn from `seed`.
FlipLayout drawFlipLayout(int level, const FlipRecipe& recipe, uint64_t seed);

struct FlipGeneratorOptions {
    std::string assetsDir;
    int from = 1, to = 60;
    int attempts = 40;
    int threads = 0;
    std::string keepDir; ///< when set, every layout tried is kept there as a scene file
    std::function<void(const std::string&)> progress;
};

struct FlipLevelReport {
    int level = 0;
    bool made = false;
    uint64_t seed = 0;
    double passRate = 0;
    int manipulations = 0;
    int support = 0;
    int attempts = 0;
};

/// Draws layouts until one is a fair puzzle (the ball alone misses, the solver finds a way, few enough
/// random arrangements pass), then writes its template, its scenes and their solutions.
std::vector<FlipLevelReport> generateFlipLevels(const Registry& registry, const FlipGeneratorOptions& o);

} // namespace pf
