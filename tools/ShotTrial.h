#pragma once
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/Math.h"

namespace pf {

class AssetCache;
class Registry;

/// Single shots at a level from a fresh start: does this pull, with or without a tap on the level's
/// flipper, knock every pin? A level counts as won the moment its last pin falls.
class ShotTrial {
public:
    ShotTrial(const Registry& registry, std::string assetsDir, std::string scene, std::shared_ptr<AssetCache> assets = {});

    /// Where the first ball waits (world units; the camera looks at the origin) and whether a tap decides
    /// shots (a flipper to kick).
    [[nodiscard]] Vec2 from() const { return from_; }
    [[nodiscard]] bool hasFlipper() const { return flipper_.has_value(); }
    [[nodiscard]] bool ready() const { return ready_; }

    /// Whether one shot with this pull wins; `tapAfter` seconds after the release a tap on the flipper
    /// (negative: none). `seconds` is how long the level is watched after the release.
    [[nodiscard]] bool wins(Vec2 pull, double tapAfter = -1, double seconds = 7) const;
    /// The input script of such a shot.
    [[nodiscard]] std::string script(Vec2 pull, double tapAfter = -1) const;

    /// The pulls a finger can make, as end points on a grid of `step` over the finger area, in the
    /// aiming directions, not shorter than a real pull.
    [[nodiscard]] std::vector<Vec2> gridPulls(double step) const;

    /// When the shot's press comes, script seconds.
    static constexpr double kShotAt = 1.2;

private:
    const Registry& registry_;
    std::string assetsDir_, scene_;
    std::shared_ptr<AssetCache> assets_;
    Vec2 from_{};
    std::optional<Vec2> flipper_;
    bool ready_ = false;
};

} // namespace pf
