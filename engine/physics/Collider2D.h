#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/Math.h"

class b2Body;
class b2Fixture;
class b2Shape;

namespace pf {

class Registry;
class Physics2D;
class Rigidbody2D;

/// A 2D collision shape. It belongs to the Rigidbody2D on its own object, else to the nearest
/// ancestor's; without one it is static (a static body of its own that follows the object when code
/// moves it). Its size follows the object's lossy scale. A disabled collider, or one on an inactive
/// object, takes no part in contacts or queries.
class Collider2D : public Component {
  public:
    ~Collider2D() override;

    [[nodiscard]] bool isTrigger() const { return isTrigger_; }
    void setTrigger(bool t);
    /// In the object's local space, before scale.
    [[nodiscard]] Vec2 offset() const { return offset_; }
    void setOffset(Vec2 o);
    [[nodiscard]] float friction() const { return friction_; }
    void setFriction(float f);
    [[nodiscard]] float bounciness() const { return bounciness_; }
    void setBounciness(float b);
    [[nodiscard]] float density() const { return density_; }
    void setDensity(float d);

    /// The body it belongs to; null when static on its own.
    [[nodiscard]] Rigidbody2D* attachedRigidbody() const;
    /// True when the world point is inside (false while out of the world).
    [[nodiscard]] bool overlapPoint(Vec2 world) const;
    /// World-space bounding box, min and max corners; both zero while out of the world.
    [[nodiscard]] std::pair<Vec2, Vec2> bounds() const;
    /// In the world now (enabled, active, with its shapes made).
    [[nodiscard]] bool inWorld() const { return !fixtures_.empty(); }

    [[nodiscard]] std::string validate() const override;

    /// How a point of the collider's object space (offset included by the caller) lands in the frame of
    /// the body that carries it: p -> origin + ex * p.x + ey * p.y. `radiusScale` scales radii.
    struct ShapeFrame {
        Vec2 origin, ex{1, 0}, ey{0, 1};
        float radiusScale = 1;
        [[nodiscard]] Vec2 apply(Vec2 p) const { return origin + ex * p.x + ey * p.y; }
        [[nodiscard]] bool near(const ShapeFrame& o) const;
    };
    using ShapeList = std::vector<std::unique_ptr<b2Shape>>;
    /// The Box2D shapes of this collider in the body's frame; none when degenerate.
    virtual void makeShapes(const ShapeFrame& frame, ShapeList& out) const = 0;

  protected:
    void onActiveChanged(bool active) override;
    void onRemoved() override;
    void onHierarchyChanged() override;
    /// Subclasses call this when their geometry changes at run time.
    void shapeChanged();
    [[nodiscard]] std::string validateBase() const;

  private:
    friend class Physics2D;
    friend class ContactBook;
    friend void registerPhysicsTypes(Registry& r);
    [[nodiscard]] Physics2D* physics() const;

    bool isTrigger_ = false;
    Vec2 offset_{};
    float friction_ = 0.4f;
    float bounciness_ = 0;
    float density_ = 1;

    // Maintained by Physics2D.
    std::vector<b2Fixture*> fixtures_;
    b2Body* carrier_ = nullptr; ///< the body its fixtures are on
    b2Body* ownBody_ = nullptr; ///< its own static body, when it has no Rigidbody2D
    Rigidbody2D* rigidbody_ = nullptr;
    ShapeFrame frame_;
    uint64_t serial_ = 0; ///< the object's transform serial when the frame was last checked
    bool registered_ = false;
    bool listened_ = false;       ///< its object (or its body's) has behaviours to tell of contacts
    uint32_t contactMoments_ = 0; ///< the contact moments (moment::k…) those behaviours have code for
    uint64_t enterStep_ = 0;      ///< the contact book's step in which a contact of it began
    size_t componentsSeen_ = 0;   ///< components on those objects when that was last looked at
};

} // namespace pf
