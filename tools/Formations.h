#pragma once
#include <string>
#include <vector>

#include "tools/LevelBuilder.h"

namespace pf {

/// The shapes pins stand in: a row on a shelf, a pyramid, a tower, stairs of small shelves, a shelf
/// high up, pins behind a wall (a lob over it), a post with pins on its cap, two shelves stacked, pins
/// hanging from holders, a holder that circles.
const std::vector<std::string>& formationKinds();
/// The kinds that suit a level of this difficulty (0 … 1).
const std::vector<std::string>& formationKinds(double difficulty);

/// Puts a formation of `kind` somewhere in `zone` (centres) with `pins` pins or about that many.
/// Returns false when it finds no free room for it.
bool addFormation(LevelBuilder& b, const std::string& kind, const Box& zone, int pins);

} // namespace pf
