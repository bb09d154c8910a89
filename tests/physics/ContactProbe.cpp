/*
 * Components that let a physics test see and steer contacts. The collision and trigger callbacks
 * add to one list of events, in order of arrival, which tests then count or search by kind. Flags
 * can make the probe destroy the other object or turn off its collider from inside a callback, and
 * a second component moves its body in fixed steps.
 */
#include "tests/physics/ContactProbe.h"

#include "engine/FieldCodecs.h"
#include "engine/Game.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Rigidbody2D.h"

namespace pf::test {

int ContactProbe::count(const std::string& kind) const {
    int n = 0;
    for (auto& e : events)
        n += e.kind == kind;
    return n;
}

// The pointer leads into the event list, so it may dangle once another event is recorded.
const ContactProbe::Event* ContactProbe::first(const std::string& kind) const {
    for (auto& e : events)
        if (e.kind == kind) return &e;
    return nullptr;
}

void ContactProbe::record(const std::string& kind, const Collision2D& c) {
    // Name and contact points are copied, so the event can still be read after the other object is
    // gone.
    events.push_back({kind, c.gameObject->name(), c.relativeVelocity, c.normal,
                      std::vector<Vec2>(c.contacts.begin(), c.contacts.end())});
}

void ContactProbe::onCollisionEnter(const Collision2D& c) {
    record("enter", c);
    // Comes after the recording, which still needs the other object.
    if (destroyOtherOnEnter) game().destroy(*c.gameObject);
    if (disableOtherColliderOnEnter) c.collider->setEnabled(false);
}

void ContactProbe::onCollisionStay(const Collision2D& c) {
    record("stay", c);
}
void ContactProbe::onCollisionExit(const Collision2D& c) {
    record("exit", c);
}

void ContactProbe::onTriggerEnter(Collider2D& other) {
    events.push_back({"trigger enter", other.gameObject().name(), {}, {}, {}});
    if (destroyOtherOnEnter) game().destroy(other.gameObject());
}

void ContactProbe::onTriggerExit(Collider2D& other) {
    events.push_back({"trigger exit", other.gameObject().name(), {}, {}, {}});
}

void StepMover::fixedUpdate() {
    // Velocity times the fixed step: 3 units a second at 1/60 s moves the body 0.05 per step.
    if (auto* rb = gameObject().getComponent<Rigidbody2D>())
        rb->movePosition(rb->position() + velocity * game().time().fixedDeltaTime);
}

// Must run before a scene that uses these names is loaded.
void registerPhysicsProbes(Registry& r) {
    r.add<ContactProbe>("ContactProbe")
        .field("destroyOtherOnEnter", &ContactProbe::destroyOtherOnEnter)
        .field("disableOtherColliderOnEnter", &ContactProbe::disableOtherColliderOnEnter);
    r.add<StepMover>("StepMover").field("velocity", &StepMover::velocity);
}

} // namespace pf::test
