/*
 * Describes the physics components to a Registry, tying text keys to C++ members so that values
 * can be set by name. Enum tables come first, then one function registers each component type in
 * turn. Colliders and joints pass their builder through a shared helper that adds the base
 * members, then chain their own on the reference it returns. Rigidbody2D goes through setter
 * functions instead, and the force zones and the 3D body list plain members directly.
 */
#include "engine/physics/PhysicsTypes.h"

#include "engine/FieldCodecs.h"
#include "engine/Registry.h"
#include "engine/physics/AreaEffector2D.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/CapsuleCollider2D.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/DistanceJoint2D.h"
#include "engine/physics/EdgeCollider2D.h"
#include "engine/physics/FixedJoint2D.h"
#include "engine/physics/HingeJoint2D.h"
#include "engine/physics/PointEffector2D.h"
#include "engine/physics/PolygonCollider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/physics/Rigidbody3D.h"
#include "engine/physics/SpringJoint2D.h"

namespace pf {

// Pairs each value with its text. The specialisation has to stand ahead of registerPhysicsTypes,
// because C++ requires it to be declared before the first use that would instantiate the template
// for this enum. A value added to BodyType needs a pair here to have a name.
template <> struct EnumNames<BodyType> {
    static constexpr std::pair<BodyType, const char*> values[] = {
        {BodyType::Dynamic, "dynamic"}, {BodyType::Kinematic, "kinematic"}, {BodyType::Static, "static"}};
};

template <> struct EnumNames<CapsuleDirection> {
    static constexpr std::pair<CapsuleDirection, const char*> values[] = {
        {CapsuleDirection::Vertical, "vertical"}, {CapsuleDirection::Horizontal, "horizontal"}};
};

// The text is independent of the C++ spelling, so renaming an enumerator leaves the names in data
// unchanged.
template <> struct EnumNames<EffectorForceMode> {
    static constexpr std::pair<EffectorForceMode, const char*> values[] = {
        {EffectorForceMode::Constant, "constant"},
        {EffectorForceMode::InverseLinear, "inverseLinear"},
        {EffectorForceMode::InverseSquared, "inverseSquared"}};
};

namespace {
// A setter takes the body by reference, so its write lands in the caller's object, and the value
// by copy.
template <class V> using BodySetter = std::function<void(Rigidbody2D&, V)>;
} // namespace

void registerPhysicsTypes(Registry& r) {
    // The base fields are repeated on every kind of collider and joint.
    auto colliderFields = [](auto& b) -> auto& {
        // The pointers name Collider2D members, so one generic lambda serves every collider
        // builder. It returns what the last field call returns, which lets the caller go on
        // chaining.
        return b.field("isTrigger", &Collider2D::isTrigger_)
            .field("offset", &Collider2D::offset_)
            .field("friction", &Collider2D::friction_)
            .field("bounciness", &Collider2D::bounciness_)
            .field("density", &Collider2D::density_);
    };
    // Works as colliderFields does, for members of Joint2D. A field added here appears on all four
    // joint kinds at once.
    auto jointFields = [](auto& b) -> auto& {
        return b.field("connectedBody", &Joint2D::connectedBody_)
            .field("anchor", &Joint2D::anchor_)
            .field("connectedAnchor", &Joint2D::connectedAnchor_)
            .field("autoConfigureConnectedAnchor", &Joint2D::autoConfigureConnectedAnchor_)
            .field("enableCollision", &Joint2D::enableCollision_);
    };

    // These values sit inside the nested def_, and C++ has no pointer to a member of a member, so
    // each needs a function where other types pass a plain pointer. The setters only store into
    // def_; they make no call to Physics2D, such as bodyTypeChanged or bodyMassChanged.
    r.add<Rigidbody2D>("Rigidbody2D")
        .property<BodyType>("bodyType",
                            BodySetter<BodyType>([](Rigidbody2D& b, BodyType v) { b.def_.bodyType = v; }))
        .property<float>("mass", BodySetter<float>([](Rigidbody2D& b, float v) { b.def_.mass = v; }))
        .property<float>("gravityScale",
                         BodySetter<float>([](Rigidbody2D& b, float v) { b.def_.gravityScale = v; }))
        .property<float>("linearDrag",
                         BodySetter<float>([](Rigidbody2D& b, float v) { b.def_.linearDrag = v; }))
        .property<float>("angularDrag",
                         BodySetter<float>([](Rigidbody2D& b, float v) { b.def_.angularDrag = v; }))
        .property<bool>("fixedRotation",
                        BodySetter<bool>([](Rigidbody2D& b, bool v) { b.def_.fixedRotation = v; }))
        .property<bool>("bullet", BodySetter<bool>([](Rigidbody2D& b, bool v) { b.def_.bullet = v; }))
        .property<Vec2>("velocity", BodySetter<Vec2>([](Rigidbody2D& b, Vec2 v) { b.def_.velocity = v; }))
        .property<float>("angularVelocity",
                         BodySetter<float>([](Rigidbody2D& b, float v) { b.def_.angularVelocity = v; }));

    {
        // The builder needs a name because the helper takes it as auto&, which cannot bind to a
        // temporary. The braces end its scope, so the next type can reuse b.
        auto b = r.add<BoxCollider2D, Collider2D>("BoxCollider2D");
        colliderFields(b).field("size", &BoxCollider2D::size_);
    }
    {
        auto b = r.add<CircleCollider2D, Collider2D>("CircleCollider2D");
        colliderFields(b).field("radius", &CircleCollider2D::radius_);
    }
    {
        auto b = r.add<CapsuleCollider2D, Collider2D>("CapsuleCollider2D");
        colliderFields(b)
            .field("size", &CapsuleCollider2D::size_)
            .field("direction", &CapsuleCollider2D::direction_);
    }
    {
        auto b = r.add<PolygonCollider2D, Collider2D>("PolygonCollider2D");
        colliderFields(b).field("points", &PolygonCollider2D::points_);
    }
    {
        // Shares the key "points" with the polygon, but binds it to this class's own member.
        auto b = r.add<EdgeCollider2D, Collider2D>("EdgeCollider2D");
        colliderFields(b).field("points", &EdgeCollider2D::points_);
    }

    {
        auto b = r.add<SpringJoint2D, Joint2D>("SpringJoint2D");
        jointFields(b)
            .field("distance", &SpringJoint2D::distance_)
            .field("autoConfigureDistance", &SpringJoint2D::autoConfigureDistance_)
            .field("frequency", &SpringJoint2D::frequency_)
            .field("dampingRatio", &SpringJoint2D::dampingRatio_);
    }
    {
        // The distance pair is repeated from the spring joint rather than put in jointFields,
        // because hinge and fixed joints have no such members.
        auto b = r.add<DistanceJoint2D, Joint2D>("DistanceJoint2D");
        jointFields(b)
            .field("distance", &DistanceJoint2D::distance_)
            .field("autoConfigureDistance", &DistanceJoint2D::autoConfigureDistance_)
            .field("maxDistanceOnly", &DistanceJoint2D::maxDistanceOnly_);
    }
    {
        auto b = r.add<HingeJoint2D, Joint2D>("HingeJoint2D");
        jointFields(b)
            .field("useLimits", &HingeJoint2D::useLimits_)
            .field("lowerAngle", &HingeJoint2D::lowerAngle_)
            .field("upperAngle", &HingeJoint2D::upperAngle_)
            .field("useMotor", &HingeJoint2D::useMotor_)
            .field("motorSpeed", &HingeJoint2D::motorSpeed_)
            .field("maxMotorTorque", &HingeJoint2D::maxMotorTorque_);
    }
    {
        auto b = r.add<FixedJoint2D, Joint2D>("FixedJoint2D");
        jointFields(b)
            .field("frequency", &FixedJoint2D::frequency_)
            .field("dampingRatio", &FixedJoint2D::dampingRatio_);
    }

    // Both force zones are added without a base type argument and share no helper, so a key common
    // to the two, such as "drag", has to be changed in both lists.
    r.add<AreaEffector2D>("AreaEffector2D")
        .field("forceAngle", &AreaEffector2D::forceAngle)
        .field("useGlobalAngle", &AreaEffector2D::useGlobalAngle)
        .field("forceMagnitude", &AreaEffector2D::forceMagnitude)
        .field("drag", &AreaEffector2D::drag)
        .field("angularDrag", &AreaEffector2D::angularDrag);
    r.add<PointEffector2D>("PointEffector2D")
        .field("forceMagnitude", &PointEffector2D::forceMagnitude)
        .field("forceMode", &PointEffector2D::forceMode)
        .field("distanceScale", &PointEffector2D::distanceScale)
        .field("drag", &PointEffector2D::drag)
        .field("angularDrag", &PointEffector2D::angularDrag);

    // Unlike the 2D body, this one keeps its values as direct members, so plain member pointers
    // are enough.
    r.add<Rigidbody3D>("Rigidbody3D")
        .field("mass", &Rigidbody3D::mass)
        .field("useGravity", &Rigidbody3D::useGravity)
        .field("drag", &Rigidbody3D::drag)
        .field("isKinematic", &Rigidbody3D::isKinematic);
}

} // namespace pf
