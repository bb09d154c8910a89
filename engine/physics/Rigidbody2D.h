#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/Math.h"

class b2Body;

namespace pf {

class Registry;
class Physics2D;
class Collider2D;

enum class BodyType { Dynamic, Kinematic, Static };

/// Authored values of a body; defaults live here.
struct Rigidbody2DDef {
    BodyType bodyType = BodyType::Dynamic;
    float mass = 1; ///< kg; the colliders' densities only place the centre of mass
    float gravityScale = 1;
    float linearDrag = 0; ///< Box2D linear damping, 1/s
    float angularDrag = 0.05f;
    bool fixedRotation = false;
    bool bullet = false;       ///< continuous collision against other moving bodies
    Vec2 velocity{};           ///< initial, units/s
    float angularVelocity = 0; ///< initial, degrees/s
};

/// A 2D rigid body. The colliders on its object and on descendants without a body of their own belong
/// to it. Values may be read and written before the body is in the world (they are applied when it
/// enters). Angles are degrees, counter-clockwise.
class Rigidbody2D : public Component {
  public:
    ~Rigidbody2D() override;

    [[nodiscard]] BodyType bodyType() const { return def_.bodyType; }
    /// Switching to kinematic stops the body (it is then moved by code); back to dynamic it falls again.
    void setBodyType(BodyType t);
    [[nodiscard]] bool isKinematic() const { return def_.bodyType == BodyType::Kinematic; }
    void setKinematic(bool k) { setBodyType(k ? BodyType::Kinematic : BodyType::Dynamic); }

    /// World position of the body origin (the object's position).
    [[nodiscard]] Vec2 position() const;
    [[nodiscard]] float rotation() const;
    /// Teleports now (the object follows at once); velocity is kept.
    void setPosition(Vec2 p);
    void setRotation(float degrees);
    [[nodiscard]] Vec2 worldCenterOfMass() const;

    [[nodiscard]] Vec2 velocity() const;
    void setVelocity(Vec2 v);
    [[nodiscard]] float angularVelocity() const;
    void setAngularVelocity(float degreesPerSecond);
    [[nodiscard]] float mass() const { return def_.mass; }
    void setMass(float kg);
    [[nodiscard]] float gravityScale() const { return def_.gravityScale; }
    void setGravityScale(float s);
    [[nodiscard]] float linearDrag() const { return def_.linearDrag; }
    void setLinearDrag(float d);
    [[nodiscard]] float angularDrag() const { return def_.angularDrag; }
    void setAngularDrag(float d);
    [[nodiscard]] bool fixedRotation() const { return def_.fixedRotation; }
    void setFixedRotation(bool f);
    [[nodiscard]] bool bullet() const { return def_.bullet; }
    void setBullet(bool b);

    /// Newtons at the centre of mass, for the next step only.
    void addForce(Vec2 f);
    void addForceAtPosition(Vec2 f, Vec2 worldPoint);
    /// Changes the velocity at once by impulse / mass.
    void addImpulse(Vec2 impulse);
    void addImpulseAtPosition(Vec2 impulse, Vec2 worldPoint);
    void addTorque(float torque);

    /// Kinematic: the body gets the velocity that takes it there in the next step, so it pushes what it
    /// meets on the way. Dynamic or static: it is put there at the next step.
    void movePosition(Vec2 target);
    void moveRotation(float degrees);

    void sleep();
    void wakeUp();
    [[nodiscard]] bool isAwake() const;
    /// False while the object is inactive (the body is then out of the world).
    [[nodiscard]] bool simulated() const;

    [[nodiscard]] const Rigidbody2DDef& def() const { return def_; }
    [[nodiscard]] std::string validate() const override;

    // Engine side.
    [[nodiscard]] b2Body* body() const { return body_; }
    /// Where the body was when the last physics step began, when the physics keeps it (window drawing
    /// interpolates between that and the present pose); empty otherwise.
    [[nodiscard]] std::optional<std::pair<Vec2, float>> stepStart() const;

  protected:
    void onActiveChanged(bool active) override;
    void onRemoved() override;

  private:
    friend class Physics2D;
    friend void registerPhysicsTypes(Registry& r);
    [[nodiscard]] Physics2D* physics() const;

    Rigidbody2DDef def_;
    b2Body* body_ = nullptr;
    uint64_t serial_ = 0; ///< the object's transform serial when the body last wrote it (or read it)
    std::optional<Vec2> moveTarget_;
    std::optional<float> rotateTarget_;
    std::optional<Vec2> kinematicRestore_; ///< velocity to go back to after a movePosition step
    std::optional<float> kinematicRestoreSpin_;
    Vec2 writtenPosition_{}; ///< the pose last written to (or read from) the object
    float writtenAngle_ = 0;
    std::vector<Collider2D*> colliders_; ///< those whose fixtures are on this body
    bool moveQueued_ = false;
    Vec2 stepFrom_{};
    float stepFromAngle_ = 0;
    uint64_t stepFromStep_ = 0; ///< the physics step it was taken at (0: never)
};

} // namespace pf
