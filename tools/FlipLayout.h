#pragma once
#include <string>
#include <vector>

#include "engine/Math.h"

namespace pf {

/// A rectangle of allowed positions (a dragged obstacle's box, the camera's box).
struct FlipBox {
    float xMin = 0, xMax = 0, yMin = 0, yMax = 0;
};

/// One piece of a flip level.
struct FlipPart {
    enum class Kind { Wall, Shelf, Goal, Plank, Flipper, Hook, Hat, RedHat, Gravity, Spikes };
    Kind kind = Kind::Wall;
    Vec2 pos{};
    float rotation = 0;      ///< degrees
    Vec2 size{};             ///< walls, shelves, spikes: width and height; planks and flippers: length in x
    FlipBox box{};           ///< planks and hooks: where they may be dragged
    std::string suffix;      ///< hats and their red hats: the pair's letter
    bool upsideDown = false; ///< a goal that opens downward (reached by a ball that falls up)
};

/// A flip level's layout: written as one template that both of its scenes place.
struct FlipLayout {
    int number = 1; ///< "Level N"; the numbered twin is 255 + N for N <= 51
    Vec2 ball{0, 3.3f};
    std::string background = "flip_bg_day";
    std::vector<FlipPart> parts;

    /// The pieces' JSON, as the root object of the layout's template.
    [[nodiscard]] std::string templateJson() const;
    [[nodiscard]] std::string templateName() const;
};

/// The play field every flip level shares: inside walls at x = +-2.66, a ceiling under the HUD, the pit.
struct FlipField {
    static constexpr float kInnerX = 2.6f;
    static constexpr float kCeiling = 4.15f;
    static constexpr float kPitTop = -4.7f;
    static constexpr float kCameraYMin = -0.8f;
};

/// A scene that places a layout: "Level N" or the numbered twin. `sceneName` picks the caption.
std::string flipSceneJson(const FlipLayout& layout, const std::string& sceneName);
/// The same scene with the layout written inside it (for trying a layout before it is saved).
std::string flipSceneJsonInline(const FlipLayout& layout, const std::string& sceneName);
/// The "LevelMenu" scene: sixty level balls in six pages.
std::string flipLevelMenuJson();

} // namespace pf
