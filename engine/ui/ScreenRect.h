#pragma once
#include "engine/Math.h"

namespace pf {

/// A rectangle in screen pixels, origin at the bottom left as the camera counts them.
struct ScreenRect {
    float x = 0, y = 0, w = 0, h = 0;
    [[nodiscard]] bool contains(Vec2 p) const { return p.x >= x && p.x < x + w && p.y >= y && p.y < y + h; }
    [[nodiscard]] Vec2 center() const { return {x + w * 0.5f, y + h * 0.5f}; }
    [[nodiscard]] float top() const { return y + h; }
    [[nodiscard]] float right() const { return x + w; }
};

} // namespace pf
