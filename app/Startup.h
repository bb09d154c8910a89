#pragma once
#include <memory>
#include <string>

namespace pf {

class Game;
class FrameDrawer;

/// Loads the build list and starts at `scene` (the first scene when empty). Starting anywhere but the
/// first scene first brings in the single-instance objects the first scenes hold.
void startGame(Game& game, const std::string& scene);
void startGameFromFile(Game& game, const std::string& path);

/// A drawer onto an off-screen surface for headless screenshots; null when drawing is unavailable.
std::unique_ptr<FrameDrawer> createOffscreenDrawer(Game& game);

} // namespace pf
