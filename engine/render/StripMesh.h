#pragma once
#include <vector>

#include <SDL.h>

#include "engine/Math.h"

namespace pf {

/// Triangles for a polyline of varying width and colour, in pixels: mitred joins (limited at sharp
/// turns) and optional round caps.
class StripMesh {
  public:
    struct Point {
        Vec2 at;
        float width;
        Color color;
    };

    /// Appends to `vertices`/`indices`; fewer than two distinct points give a dot with round caps, else
    /// nothing.
    static void build(std::vector<Point> points, bool roundCaps, std::vector<SDL_Vertex>& vertices,
                      std::vector<int>& indices);
    static SDL_Color toSdl(Color c);
};

} // namespace pf
