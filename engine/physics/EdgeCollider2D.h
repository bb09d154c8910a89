#pragma once
#include <vector>

#include "engine/physics/Collider2D.h"

namespace pf {

/// An open chain of line segments through `points` (at least two), for ground lines and walls. It has
/// no inside: bodies collide with it from either side.
class EdgeCollider2D : public Collider2D {
  public:
    [[nodiscard]] const std::vector<Vec2>& points() const { return points_; }
    void setPoints(std::vector<Vec2> p);
    [[nodiscard]] std::string validate() const override;
    void makeShapes(const ShapeFrame& frame, ShapeList& out) const override;

  private:
    friend void registerPhysicsTypes(Registry& r);
    std::vector<Vec2> points_{{-0.5f, 0}, {0.5f, 0}};
};

} // namespace pf
