#pragma once
#include "engine/physics/Joint2D.h"

namespace pf {

/// Welds the two bodies in their relative pose at entry; with a frequency above 0 the weld is springy.
class FixedJoint2D : public Joint2D {
  public:
    [[nodiscard]] float frequency() const { return frequency_; }
    [[nodiscard]] float dampingRatio() const { return dampingRatio_; }
    [[nodiscard]] std::string validate() const override;
    b2Joint* createJoint(b2World& world, const Bodies& b) override;

  protected:
    void refresh() override;

  private:
    friend void registerPhysicsTypes(Registry& r);
    float frequency_ = 0;
    float dampingRatio_ = 0;
};

} // namespace pf
