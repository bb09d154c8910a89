#pragma once
#include "engine/Math.h"

namespace pf {

class Collider2D;

/// Where a ray met a collider.
struct RaycastHit2D {
    Collider2D* collider = nullptr;
    Vec2 point;
    Vec2 normal;
    float distance = 0;
    float fraction = 0; ///< of the ray's length
    explicit operator bool() const { return collider != nullptr; }
};

} // namespace pf
