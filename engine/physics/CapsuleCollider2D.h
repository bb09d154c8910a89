#pragma once
#include "engine/physics/Collider2D.h"

namespace pf {

enum class CapsuleDirection { Vertical, Horizontal };

/// A box of `size` with round ends along `direction` (a vertical 0.5 x 1 capsule is a 0.5 x 0.5 middle
/// and two circles of radius 0.25).
class CapsuleCollider2D : public Collider2D {
  public:
    [[nodiscard]] Vec2 size() const { return size_; }
    void setSize(Vec2 s);
    [[nodiscard]] CapsuleDirection direction() const { return direction_; }
    void setDirection(CapsuleDirection d);
    [[nodiscard]] std::string validate() const override;
    void makeShapes(const ShapeFrame& frame, ShapeList& out) const override;

  private:
    friend void registerPhysicsTypes(Registry& r);
    Vec2 size_{0.5f, 1};
    CapsuleDirection direction_ = CapsuleDirection::Vertical;
};

} // namespace pf
