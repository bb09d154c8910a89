#pragma once
#include <string>

#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Ref.h"
#include "engine/physics/Rigidbody2D.h"

class b2Joint;
class b2World;
class b2Body;

namespace pf {

class Registry;
class Physics2D;

/// A constraint between the Rigidbody2D on its own object and `connectedBody` (none: the world). It is
/// in the world while it is enabled, its object is active and both bodies are; disabling takes it out,
/// enabling puts it back. Automatic anchor and distance are worked out once, the first time the joint
/// enters the world, and kept from then on (re-enabling a joint pulls the body back where it was).
class Joint2D : public Component {
  public:
    ~Joint2D() override;

    [[nodiscard]] Rigidbody2D* connectedBody() const { return connectedBody_.get(); }
    void setConnectedBody(Rigidbody2D* b);
    /// The body on the joint's own object.
    [[nodiscard]] Rigidbody2D* attachedRigidbody() const;
    /// In the own object's local space.
    [[nodiscard]] Vec2 anchor() const { return anchor_; }
    void setAnchor(Vec2 a);
    /// In the connected object's local space, or a world point when there is no connected body.
    [[nodiscard]] Vec2 connectedAnchor() const;
    void setConnectedAnchor(Vec2 a);
    [[nodiscard]] bool autoConfigureConnectedAnchor() const { return autoConfigureConnectedAnchor_; }
    void setAutoConfigureConnectedAnchor(bool a) { autoConfigureConnectedAnchor_ = a; }
    [[nodiscard]] bool enableCollision() const { return enableCollision_; }
    void setEnableCollision(bool e);

    [[nodiscard]] Vec2 anchorWorld() const;
    [[nodiscard]] Vec2 connectedAnchorWorld() const;
    /// In the world right now.
    [[nodiscard]] bool inWorld() const { return joint_ != nullptr; }
    /// Newtons the joint applied in the last step (zero while out of the world).
    [[nodiscard]] Vec2 reactionForce() const;

    [[nodiscard]] std::string validate() const override;

    // Engine side.
    struct Bodies {
        b2Body* own;
        b2Body* connected; ///< the world's ground body when there is no connected body
        Vec2 localAnchorOwn, localAnchorConnected; ///< in each body's frame
        Vec2 anchorWorld, connectedAnchorWorld;
    };
    /// Makes the Box2D joint (the own body is body B, the connected one body A).
    virtual b2Joint* createJoint(b2World& world, const Bodies& b) = 0;
    /// What every Box2D joint definition takes from us: the two bodies, their anchors, whether they collide.
    template <class Def>
    void fillDef(Def& d, const Bodies& b) const {
        d.bodyA = b.connected;
        d.bodyB = b.own;
        d.localAnchorA.Set(b.localAnchorConnected.x, b.localAnchorConnected.y);
        d.localAnchorB.Set(b.localAnchorOwn.x, b.localAnchorOwn.y);
        d.collideConnected = enableCollision();
    }

  protected:
    void onActiveChanged(bool active) override;
    void onRemoved() override;
    /// Subclasses call this when a value that Box2D holds changed at run time: the joint is remade.
    void rebuild();
    [[nodiscard]] b2Joint* joint() const { return joint_; }
    /// First entry: turns automatic values into fixed ones from the current pose.
    virtual void configure(const Bodies& /*b*/) {}
    /// Pushes values that depend on the bodies (spring stiffness from their masses) into the joint.
    virtual void refresh() {}

  private:
    friend class Physics2D;
    friend void registerPhysicsTypes(Registry& r);
    [[nodiscard]] Physics2D* physics() const;

    Ref<Rigidbody2D> connectedBody_;
    Vec2 anchor_{};
    Vec2 connectedAnchor_{};
    bool autoConfigureConnectedAnchor_ = true;
    bool enableCollision_ = false;

    b2Joint* joint_ = nullptr;
    bool configured_ = false;
    bool registered_ = false;
};

} // namespace pf
