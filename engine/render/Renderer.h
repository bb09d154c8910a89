#pragma once
#include <memory>
#include <string>

#include "engine/Game.h"

struct SDL_Renderer;
struct SDL_Surface;
struct SDL_Window;

namespace pf {

class DrawList;
class PictureTextures;
class TextTextures;

/// Draws the game with an SDL_Renderer: the world through the main camera (parts in sortingOrder, ties
/// in hierarchy order), then the UI canvases in their sortingOrder. The game's screen is the 9:16
/// viewport; in a window of another shape it is letterboxed.
class Renderer : public FrameDrawer {
public:
    /// Draws into an off-screen surface of the game's screen size with SDL's software renderer (headless
    /// screenshots, benchmarks). Throws std::runtime_error when SDL cannot make one.
    static std::unique_ptr<Renderer> createOffscreen(Game& game);
    /// Draws with a window's renderer (not owned).
    Renderer(SDL_Renderer* renderer, SDL_Window* window);
    ~Renderer() override;
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    void drawFrame(Game& game) override;
    /// Writes the frame just drawn as a PNG; returns an error message or "".
    std::string capture(const std::string& pngPath) override;
    /// Window mode: where the game's screen sits in the window (letterbox), in window pixels.
    void setViewport(int x, int y, int w, int h);
    /// Whether to present the frame (window mode) after drawing.
    void setPresent(bool present) { present_ = present; }
    /// Textures made so far (pictures at their pixel sizes and texts); for tests and benchmarks.
    [[nodiscard]] size_t cachedTextures() const;

private:
    Renderer(SDL_Renderer* renderer, SDL_Surface* target);
    void drawWorld(Game& game);
    void drawCanvases(Game& game);

    SDL_Renderer* renderer_ = nullptr;
    SDL_Window* window_ = nullptr;
    SDL_Surface* target_ = nullptr; // owned in off-screen mode
    bool ownsRenderer_ = false;
    bool present_ = false;
    int viewX_ = 0, viewY_ = 0, viewW_ = 0, viewH_ = 0;
    std::unique_ptr<PictureTextures> pictures_;
    std::unique_ptr<TextTextures> texts_;
};

} // namespace pf
