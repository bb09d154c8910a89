#pragma once
#include <memory>
#include <string>

#include "engine/Game.h"

struct SDL_Renderer;
struct SDL_Surface;
struct SDL_Window;

namespace pf {

class AdOverlay;
class CanvasDrawer;
class NoticeOverlay;
class Painter;
class StoreNotice;
class WorldDrawer;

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
    /// Rasterises what the scene just loaded will draw (its panels too, shown or not), so that its
    /// frames find their pictures made.
    void sceneLoaded(Game& game) override;
    /// Writes the frame just drawn as a PNG; returns an error message or "".
    std::string capture(const std::string& pngPath) override;
    /// Window mode: where the game's screen sits in the window (letterbox), in window pixels.
    void setViewport(int x, int y, int w, int h);
    /// The largest 9:16 rectangle centred in a window of w × h pixels: {x, y, width, height}.
    struct Viewport {
        int x, y, w, h;
    };
    [[nodiscard]] static Viewport letterbox(int windowW, int windowH);
    /// Textures made so far (pictures at their pixel sizes and texts); for tests and benchmarks.
    [[nodiscard]] size_t cachedTextures() const;
    /// Off screen, for tests: each frame is also drawn whole apart and compared with the frame kept from
    /// the one before and drawn again only where it changed; `mismatchedPixels` counts the differences.
    void setChecked(bool on);
    [[nodiscard]] long mismatchedPixels() const;
    /// Off screen: pixels the last frame drew again.
    [[nodiscard]] long redrawnPixels() const;

  private:
    Renderer() = default;
    void makeOffscreen(int w, int h);
    void dropOffscreen();
    void makeDrawers();
    /// What a frame draws, up to the painter's end of it.
    void drawScene(Game& game);
    /// Window mode: letterbox bars and the game's screen in the camera's colour.
    void clearWindow(Color bg);

    SDL_Renderer* renderer_ = nullptr;
    SDL_Window* window_ = nullptr;
    SDL_Surface* target_ = nullptr; // owned in off-screen mode
    bool ownsRenderer_ = false;
    bool checked_ = false;
    long mismatched_ = 0; // counted by painters let go
    int viewX_ = 0, viewY_ = 0, viewW_ = 0, viewH_ = 0;
    std::unique_ptr<Painter> painter_;
    std::unique_ptr<WorldDrawer> world_;
    std::unique_ptr<CanvasDrawer> canvases_;
    std::unique_ptr<AdOverlay> ads_; // window mode only
    std::unique_ptr<StoreNotice> storeNotice_;
    std::unique_ptr<NoticeOverlay> notices_;
};

} // namespace pf
