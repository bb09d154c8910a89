#pragma once
#include "engine/Math.h"

struct SDL_Surface;

namespace pf {

/// Operations on ARGB8888 surfaces (straight alpha) that bake what SDL's software renderer does slowly
/// per draw: a tint, a turn. Each returns a new surface (null when out of memory); the source is kept.
class PixelOps {
  public:
    /// Every channel multiplied by the colour's.
    static SDL_Surface* tinted(const SDL_Surface* src, Color tint);
    /// Turned `degrees` counter-clockwise as seen on screen, bilinear, onto the turned bounding box.
    static SDL_Surface* turned(const SDL_Surface* src, float degrees);
    /// Resampled to w × h (bilinear, premultiplied while mixing): a quick copy at a passing size.
    static SDL_Surface* scaled(const SDL_Surface* src, int w, int h);
    /// A round dot `diameter` pixels across in `color`, with a soft edge.
    static SDL_Surface* dot(int diameter, Color color);
    /// Multiplies the alpha channel in place.
    static void fade(SDL_Surface* s, float alpha);
    /// To ARGB8888 if it is not already; frees `s` when it converts.
    static SDL_Surface* toArgb(SDL_Surface* s);
};

} // namespace pf
