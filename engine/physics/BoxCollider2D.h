#pragma once
#include "engine/physics/Collider2D.h"

namespace pf {

/// Rectangle of `size` (before scale) centred on the offset, turned with the object.
class BoxCollider2D : public Collider2D {
  public:
    [[nodiscard]] Vec2 size() const { return size_; }
    void setSize(Vec2 s);
    [[nodiscard]] std::string validate() const override;
    void makeShapes(const ShapeFrame& frame, ShapeList& out) const override;

  private:
    friend void registerPhysicsTypes(Registry& r);
    Vec2 size_{1, 1};
};

} // namespace pf
