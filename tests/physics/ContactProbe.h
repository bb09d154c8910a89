#pragma once
// Test behaviours for the physics suites: one that keeps every contact notice it gets, one that moves
// a body every physics step.
#include <string>
#include <vector>

#include "engine/Behaviour.h"
#include "engine/physics/Collision2D.h"

namespace pf {
class Registry;
}

namespace pf::test {

/// Keeps the notices its object gets, in order; can destroy or switch things off from inside them.
class ContactProbe : public Behaviour {
  public:
    struct Event {
        std::string kind; ///< "enter", "stay", "exit", "trigger enter", "trigger exit"
        std::string other;
        Vec2 relativeVelocity;
        Vec2 normal;
        std::vector<Vec2> contacts;
    };
    bool destroyOtherOnEnter = false;
    bool disableOtherColliderOnEnter = false;
    std::vector<Event> events;
    int pointerDowns = 0;

    [[nodiscard]] int count(const std::string& kind) const;
    [[nodiscard]] const Event* first(const std::string& kind) const;

    void onCollisionEnter(const Collision2D& c) override;
    void onCollisionStay(const Collision2D& c) override;
    void onCollisionExit(const Collision2D& c) override;
    void onTriggerEnter(Collider2D& other) override;
    void onTriggerExit(Collider2D& other) override;
    void onPointerDown() override { ++pointerDowns; }

  private:
    void record(const std::string& kind, const Collision2D& c);
};

/// Moves its body by `velocity` every physics step through movePosition.
class StepMover : public Behaviour {
  public:
    Vec2 velocity{};
    void fixedUpdate() override;
};

void registerPhysicsProbes(Registry& r);

} // namespace pf::test
