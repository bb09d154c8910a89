#pragma once
#include "tools/LevelSolver.h"

namespace pf {

class Registry;

/// What a scene is played with, as far as solving it goes.
enum class SceneKind { Slingshot, Throw, Kick };
[[nodiscard]] SceneKind sceneKind(const Registry& registry, const SolverOptions& options);

/// Finds throws (drag-to-throw) or swipes (swipe kick) that win a bonus scene, one turn at a time: the
/// turn that leaves the fewest targets standing, replaying from the start for every candidate.
/// `maxShots` bounds the turns. Throws are a press and, a moment later, a release where the finger
/// aims; swipes start on the ball and are straight or bent to one side.
Solution solveBonusScene(const Registry& registry, const SolverOptions& options);

} // namespace pf
