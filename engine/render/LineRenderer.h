#pragma once
#include <vector>

#include "engine/Component.h"
#include "engine/Math.h"

namespace pf {

/// A strip of quads through `positions`; the width and colour run from the start to the end.
class LineRenderer : public Component {
  public:
    std::vector<Vec3> positions;
    float startWidth = 0.1f;
    float endWidth = 0.1f;
    Color startColor = Color::white();
    Color endColor = Color::white();
    int sortingOrder = 0;
    /// When false the positions are in the object's local space.
    bool useWorldSpace = true;
    bool roundCaps = false;

    [[nodiscard]] int positionCount() const { return static_cast<int>(positions.size()); }
    /// Grows with zero points or drops the last ones.
    void setPositionCount(int n);
    /// Out-of-range indices are ignored.
    void setPosition(int i, Vec3 p);
    [[nodiscard]] Vec3 position(int i) const;
    /// The points in world space.
    [[nodiscard]] std::vector<Vec2> worldPoints() const;
    [[nodiscard]] std::string validate() const override;
};

} // namespace pf
