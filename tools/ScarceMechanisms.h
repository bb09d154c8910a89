#pragma once
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "tools/LevelShape.h"

namespace pf {

/// Each mechanism of levels 6-20 is to come back in at least this many later levels.
constexpr int kFewestReturns = 8;

/// The schedule's name for a mechanism as a level's shape names it; empty for one the schedule does not
/// place (shelves, hanging holders and the like come with other rooms).
std::string scheduledName(const std::string& mechanism);

/// The shape's name for a mechanism as the schedule names it; empty for one it does not guard.
std::string shapeNameOf(const std::string& scheduled);

/// How many levels after the teaching ones use `mechanism`.
int laterLevelsWith(const std::map<int, LevelShape>& shapes, const std::string& mechanism);

/// The levels made in a run that go back to what they were before it, so that no scheduled mechanism
/// comes back in fewer later levels than before the run, or than kFewestReturns if it had more. The run
/// guards a scarce mechanism's levels from the start, but one just above the limit can lose several of
/// them at once. The latest levels go back first (the earlier ones are the easier first sight of their
/// mechanisms). `goBack` puts a level back and says whether it could (its old file may clash with a
/// level of the run); `now` holds the old shape while it is called, and after if it could. No level
/// goes back whose new layout is all that keeps another mechanism from falling short.
std::vector<int> levelsToPutBack(const std::map<int, LevelShape>& before, std::map<int, LevelShape>& now,
                                 const std::vector<int>& made, const std::function<bool(int)>& goBack);

} // namespace pf
