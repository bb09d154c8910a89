#pragma once
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <SDL.h>

#include "engine/Math.h"
#include "engine/render/PictureTextures.h"
#include "engine/render/RetainedFrame.h"
#include "engine/render/StripMesh.h"
#include "engine/render/TextAlignment.h"
#include "engine/render/TextTextures.h"

namespace pf {

/// The drawing primitives the world and the UI share, in SDL pixels (y down) of the game's screen:
/// tinted and turned pictures, filled quads, strips and lines of text. Owns the texture caches.
/// Given the off-screen frame, it draws into it itself (run sprites, its own rectangles and triangles)
/// and leaves the renderer for what only the renderer can do.
class Painter {
  public:
    explicit Painter(SDL_Renderer* renderer, SDL_Surface* frame = nullptr);

    [[nodiscard]] SDL_Renderer* renderer() const { return renderer_; }
    /// Keeps what follows inside `clip` (null: the whole screen).
    void setClip(const SDL_Rect* clip);
    /// The whole screen in one colour.
    void clear(Color c);
    PictureTextures& pictures() { return pictures_; }
    TextTextures& texts() { return texts_; }

    /// A picture w × h pixels centred on `centre`, turned `angle` degrees counter-clockwise as the world
    /// counts it; a negative size mirrors it.
    void picture(const std::string& path, SDL_FPoint centre, float w, float h, float angle, Color tint,
                 bool flipX = false, bool flipY = false);
    /// What `picture` asks of the pictures, without drawing (it would fall outside the clip).
    void touchPicture(const std::string& path, float w, float h, float angle, Color tint);
    /// For text that would fall outside the clip: keeps its lines, if made, as drawing them would.
    void touchText(const std::string& text, int pixelSize, bool bold, Color color);
    /// Makes ready what `picture` would draw with the same size, turn and tint, ahead of drawing it.
    void preparePicture(const std::string& path, float w, float h, float angle, Color tint, bool flipX = false,
                        bool flipY = false);
    void dot(SDL_FPoint centre, float diameter, Color tint);
    void quad(SDL_FPoint centre, float w, float h, float angle, Color color);
    void strip(std::vector<StripMesh::Point> points, bool roundCaps);
    /// Lines split at '\n'; the block's middle (cap tops of the first line to the last baseline) sits at
    /// `anchor`, lines start at, centre on or end at anchor.x. Turned about the anchor.
    void text(const std::string& text, SDL_FPoint anchor, int pixelSize, bool bold, TextAlignment align,
              Color color, float angle);
    /// Renders the text's lines ahead of drawing them.
    void prepareText(const std::string& text, int pixelSize, bool bold, Color color);
    void endFrame();
    /// Off screen: draws what was asked for so far into the kept frame without ending a frame (the
    /// caches count no frame), so that the next frame finds it drawn.
    void drawAhead();
    /// Off screen: pixels the last frame drew again (the rest it kept from the frame before).
    [[nodiscard]] long lastRedrawn() const { return raster_ ? raster_->lastRedrawn() : 0; }
    /// Off screen, for tests: see RetainedFrame::setChecked.
    void setChecked(bool on) {
        if (raster_) raster_->setChecked(on);
    }
    [[nodiscard]] long mismatchedPixels() const { return raster_ ? raster_->mismatchedPixels() : 0; }

  private:
    void finishFrame();
    void turnedLine(const TextTextures::Line& l, SDL_FRect dst, SDL_FPoint anchor, float angle);

    SDL_Renderer* renderer_;
    std::optional<RetainedFrame> raster_;
    PictureTextures pictures_;
    TextTextures texts_;
    std::vector<SDL_Vertex> vertices_;
    std::vector<int> indices_;
};

} // namespace pf
