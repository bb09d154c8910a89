#pragma once
#include "engine/physics/Joint2D.h"

namespace pf {

/// Keeps the anchors `distance` apart; with `maxDistanceOnly` no further (a rope) but free to come closer.
class DistanceJoint2D : public Joint2D {
  public:
    [[nodiscard]] float distance() const { return distance_; }
    void setDistance(float d);
    [[nodiscard]] bool autoConfigureDistance() const { return autoConfigureDistance_; }
    [[nodiscard]] bool maxDistanceOnly() const { return maxDistanceOnly_; }
    void setMaxDistanceOnly(bool m);
    [[nodiscard]] std::string validate() const override;
    b2Joint* createJoint(b2World& world, const Bodies& b) override;

  protected:
    void configure(const Bodies& b) override;

  private:
    friend void registerPhysicsTypes(Registry& r);
    float distance_ = 0;
    bool autoConfigureDistance_ = true;
    bool maxDistanceOnly_ = false;
};

} // namespace pf
