#pragma once
#include <vector>

#include "engine/physics/Collider2D.h"

namespace pf {

/// A convex polygon of 3 to 8 points (object space, before scale, around the offset).
class PolygonCollider2D : public Collider2D {
  public:
    static constexpr size_t kMaxPoints = 8;
    [[nodiscard]] const std::vector<Vec2>& points() const { return points_; }
    void setPoints(std::vector<Vec2> p);
    [[nodiscard]] std::string validate() const override;
    void makeShapes(const ShapeFrame& frame, ShapeList& out) const override;

  private:
    friend void registerPhysicsTypes(Registry& r);
    std::vector<Vec2> points_{{-0.5f, -0.5f}, {0.5f, -0.5f}, {0.5f, 0.5f}, {-0.5f, 0.5f}};
};

} // namespace pf
