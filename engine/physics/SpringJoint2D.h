#pragma once
#include "engine/physics/Joint2D.h"

namespace pf {

/// A spring between the two anchors: it pulls them towards `distance` apart, at `frequency` Hz with
/// `dampingRatio` (0 = no damping). A frequency of 0 makes it stiff. A spring of no length to the world
/// pulls its body towards the anchor point in every direction.
class SpringJoint2D : public Joint2D {
  public:
    [[nodiscard]] float distance() const { return distance_; }
    void setDistance(float d);
    [[nodiscard]] bool autoConfigureDistance() const { return autoConfigureDistance_; }
    [[nodiscard]] float frequency() const { return frequency_; }
    void setFrequency(float hz);
    [[nodiscard]] float dampingRatio() const { return dampingRatio_; }
    void setDampingRatio(float r);
    [[nodiscard]] std::string validate() const override;
    b2Joint* createJoint(b2World& world, const Bodies& b) override;

  protected:
    void configure(const Bodies& b) override;
    void refresh() override;

  private:
    friend void registerPhysicsTypes(Registry& r);
    [[nodiscard]] bool pointSpring(const Bodies& b) const;
    float distance_ = 0;
    bool autoConfigureDistance_ = true;
    float frequency_ = 1;
    float dampingRatio_ = 0;
};

} // namespace pf
