#pragma once
#include <string>

#include "engine/Component.h"
#include "engine/Math.h"

namespace pf {

class Registry;

/// A 3D point mass of our own (nothing collides in 3D): each physics step it falls with the game's 3D
/// gravity (while `useGravity`), takes the forces added since the last step, is slowed by `drag`, and
/// writes its object's world position. Code that moves the object moves the body.
class Rigidbody3D : public Component {
  public:
    float mass = 1;
    bool useGravity = true;
    float drag = 0;
    bool isKinematic = false; ///< not moved by the integrator

    [[nodiscard]] Vec3 velocity() const { return velocity_; }
    void setVelocity(Vec3 v) { velocity_ = v; }
    void setUseGravity(bool g) { useGravity = g; }
    /// Changes the velocity at once by impulse / mass.
    void addImpulse(Vec3 impulse);
    /// Newtons, for the next step only.
    void addForce(Vec3 force) { force_ += force; }
    /// One step of `dt` seconds with gravity `g` (called by the physics world).
    void integrate(float dt, Vec3 g);
    [[nodiscard]] std::string validate() const override;

  protected:
    void onCreated() override;
    void onRemoved() override;

  private:
    Vec3 velocity_{};
    Vec3 force_{};
};

} // namespace pf
