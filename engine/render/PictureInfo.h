#pragma once
#include <string>

#include "engine/Math.h"

namespace pf {

class Game;

/// What loading needs to know of a picture file: whether it can be drawn and its viewBox size.
struct PictureInfo {
    std::string error; ///< empty when the picture is usable
    Vec2 pixels{};     ///< the viewBox (or width/height) size
};

/// Reads the file's text and its root element; nothing is rasterised.
PictureInfo inspectPicture(const std::string& path);

/// The viewBox size of a readable picture in pixels ([0,0] when unreadable), through the game's assets.
Vec2 pictureSize(Game& game, const std::string& path);

} // namespace pf
