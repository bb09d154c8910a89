#pragma once
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "tools/LevelTargets.h"

namespace pf {

/// A generated slingshot level: formations of pins and the mechanisms the schedule gives it, the
/// slingshot at a place of its own, the level's world behind it.
struct LevelLayout {
    std::string level;
    int balls = 3;
    double slingX = -1.2, slingY = -2.6;
    bool pedestal = false; ///< the slingshot stands raised on a post
    LevelWorld world;
    std::vector<nlohmann::ordered_json> objects; ///< between the slingshot and the HUD, in build order
    std::vector<std::string> mechanisms;          ///< those that made it in
    std::vector<std::string> formations;          ///< of every group of pins, in placing order
    int pins = 0;
    int groups = 0;
    /// Degrees above the horizontal from the waiting ball to the middle of the pins (their groups'
    /// places, weighted by pins): where the level sends its shot.
    double aim = 0;
    bool complete = false; ///< every scheduled mechanism found room
    /// What was chosen, for the progress report: formations and mechanisms.
    [[nodiscard]] std::string kind() const;
};

/// How much a layout holds: 0 is one small group of pins in reach, 1 is three groups spread over the
/// screen with their guards. The generator moves it until the one-shot win share falls in the band.
struct LayoutKnobs {
    double difficulty = 0.5;
};

/// The layout of a level for one attempt: the same targets, mechanisms, attempt and knobs always give
/// the same layout.
LevelLayout makeLayout(const LevelTargets& targets, const std::vector<std::string>& mechanisms, int attempt,
                       const LayoutKnobs& knobs = {});

/// Whether a full pull from a slingshot whose ball waits at (x, y) ends on the screen in every aiming
/// direction (a finger can always pull as far as the slingshot lets it).
bool slingshotPlaceFits(double x, double y, double maxStretch = 1.3);

/// The scene file of a layout. Its first object is the "Generated Level" marker, so the generator
/// knows it may overwrite it.
std::string sceneJson(const LevelLayout& layout);

/// Name of the marker object that opens every generated scene.
inline constexpr const char* kGeneratedMarker = "Generated Level";

} // namespace pf
