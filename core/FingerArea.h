#pragma once
#include "engine/Math.h"

namespace pf {

/// Where a finger can end a pull in a level, in world units: the level camera's view (half-height 5,
/// centred on the origin) on the 9:16 reference screen, above the banner ad's strip at the bottom, less
/// a little room at the edges. The slingshot is placed so that a full-power pull in every aiming
/// direction ends inside it, and the solver keeps to pulls that end inside it.
struct FingerArea {
    float left, right, bottom, top;
    [[nodiscard]] bool contains(Vec2 p) const {
        return p.x >= left && p.x <= right && p.y >= bottom && p.y <= top;
    }
};

[[nodiscard]] FingerArea fingerArea();

/// The whole reference screen in world units (where a finger can be at all, banner included).
[[nodiscard]] FingerArea levelScreen();

} // namespace pf
