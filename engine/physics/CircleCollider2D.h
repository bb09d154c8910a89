#pragma once
#include "engine/physics/Collider2D.h"

namespace pf {

/// Circle round the offset; the radius scales by the larger of the object's two scales.
class CircleCollider2D : public Collider2D {
  public:
    [[nodiscard]] float radius() const { return radius_; }
    void setRadius(float r);
    [[nodiscard]] std::string validate() const override;
    void makeShapes(const ShapeFrame& frame, ShapeList& out) const override;

  private:
    friend void registerPhysicsTypes(Registry& r);
    float radius_ = 0.5f;
};

} // namespace pf
