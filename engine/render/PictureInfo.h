#pragma once
#include <string>
#include <unordered_map>

#include "engine/Math.h"

namespace pf {

class Game;

/// What loading needs to know of a picture file: whether SDL_image can read it and its viewBox size.
/// Kept per game (Game::cache) so each file is read once.
class PictureInfo {
  public:
    struct Entry {
        std::string error; ///< empty when the picture is readable
        Vec2 pixels{};     ///< the viewBox (or width/height) size
    };
    const Entry& get(const std::string& path);

  private:
    std::unordered_map<std::string, Entry> entries_;
};

/// Why the picture at `path` cannot be used (empty when it can); goes through the game's cache.
std::string pictureProblem(Game& game, const std::string& path);
/// The viewBox size of a readable picture in pixels ([0,0] when unreadable).
Vec2 pictureSize(Game& game, const std::string& path);

} // namespace pf
