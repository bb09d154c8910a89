#pragma once
#include <cstdint>
#include <vector>

#include <SDL.h>

#include "engine/render/Resampler.h"

namespace pf {

class RunSprite;

/// Draws straight into the off-screen frame (an ARGB8888 surface), doing what SDL's software renderer
/// does slowly for us: it fills a triangle's whole bounding box and blends through a temporary surface,
/// and blends a rectangle one channel at a time. Everything keeps to the clip rectangle.
class SoftwareRaster {
  public:
    explicit SoftwareRaster(SDL_Surface* target);

    /// Null: the whole frame.
    void setClip(const SDL_Rect* clip);
    /// Keeps everything, the clear too, inside x0 <= x < x1, y0 <= y < y1 as well as the clip (null: the
    /// whole frame); a pixel inside comes out exactly as without bounds. Takes effect at the next setClip.
    void setBounds(const int* bounds);
    /// Fills the whole frame, or leaves that to the first sprite drawn if it covers the frame opaquely
    /// (a full-screen background), so the frame's pixels are written once.
    void clear(SDL_Color c);
    /// Whatever is still owed to the frame (a clear nothing covered); call before the frame is read.
    void finish();
    /// A rectangle in `c` blended over the frame, its edges cut to whole pixels as SDL cuts them.
    void fillRect(const SDL_FRect& r, SDL_Color c);
    /// Triangles with a colour per corner, mixed across them; a pixel is drawn when its centre is
    /// inside (on a shared edge, by exactly one of the two).
    void triangles(const SDL_Vertex* vertices, int vertexCount, const int* indices, int indexCount);
    /// A sprite with its top left at (x, y), tinted by `tint` (ARGB; all ones: as it is).
    void sprite(const RunSprite& s, int x, int y, uint32_t tint = 0xffffffffu);
    /// An ARGB8888 picture stretched (bilinear) to w × h pixels with its top left at (x, y), tinted.
    /// Given its row classes (Resampler::rowClasses), a row equal to the one before is not made again.
    void stretched(const SDL_Surface* src, int x, int y, int w, int h, uint32_t tint = 0xffffffffu,
                   const std::vector<int>* rowClasses = nullptr);

  private:
    void triangle(const SDL_Vertex& a, const SDL_Vertex& b, const SDL_Vertex& c);

    SDL_Surface* target_;
    bool clearOwed_ = false;
    uint32_t clearColour_ = 0;
    int clip_[4];   // x0, y0, x1, y1; ends exclusive; within the bounds
    int bounds_[4]; // the same
    int clipLeft_ = 0; // the clip's left edge before the bounds cut it
    Resampler resampler_;
    std::vector<uint32_t> stretchRow_; // kept for its room
};

} // namespace pf
