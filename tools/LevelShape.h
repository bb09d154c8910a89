#pragma once
#include <string>
#include <vector>

#include "engine/Math.h"

namespace pf {

class AssetCache;
struct SceneDef;

/// What a slingshot level is made of, read from its scene file as authored (templates merged in, before
/// anything moves): the mechanisms it uses and where its tins stand.
struct LevelShape {
    /// Mechanism names, sorted, each once: "bombs", "bubble", "cannon", "laser", "magnet", "teleport",
    /// "switch", "flipper", "bouncer", "fan", "delayed platform", "lift", "door", "spinner", "rope",
    /// "moving holder", "moving platform", "swaying shelf", "hanging holder", "chained tin". Shelves and
    /// walls are no mechanism.
    std::vector<std::string> mechanisms;
    std::vector<Vec2> tins; ///< world positions, in the order of the file
    /// The tins relative to their centroid, sorted by x then y: the formation, wherever it stands.
    std::vector<Vec2> formation;
    float lowest = 0, highest = 0; ///< the tins' y range (0, 0 without tins)

    [[nodiscard]] bool uses(const std::string& mechanism) const;
};

/// Reads a scene file through `assets` (throws LoadError as the game's loader does).
LevelShape readLevelShape(AssetCache& assets, const std::string& scenePath);
LevelShape levelShapeOf(const SceneDef& scene);

/// The formation as a short text, for a table: tin count, then each tin relative to the centroid in
/// tenths of a unit, "3:-5,-2;0,4;5,-2".
std::string formationSignature(const LevelShape& shape);

/// The largest distance between matched tins of two formations, each taken relative to its centroid
/// (tins matched closest pairs first); infinite when the tin counts differ or a level has no tins.
float formationDistance(const LevelShape& a, const LevelShape& b);

/// The same formation: as many tins, each within `tolerance` of its match once both are centred.
/// Levels closer than kFormationGap in the list must not share one.
inline constexpr float kSameFormation = 0.2f;
inline constexpr int kFormationGap = 20;
bool sameFormation(const LevelShape& a, const LevelShape& b, float tolerance = kSameFormation);

/// Near-twins: as many tins, every tin within kTwinDistance of its match where it stands (not
/// centred). No two levels may be twins.
inline constexpr float kTwinDistance = 0.3f;
bool areTwins(const LevelShape& a, const LevelShape& b);

} // namespace pf
