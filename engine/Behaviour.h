#pragma once
#include <cstdint>
#include <string>
#include <type_traits>

#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Routine.h"

namespace pf {

struct Collision2D;
class Collider2D;

/// The moments that are called often, as bits: a behaviour class without code of its own for one is
/// not called for it (see momentsOf).
namespace moment {
inline constexpr uint32_t kUpdate = 1u << 0;
inline constexpr uint32_t kLateUpdate = 1u << 1;
inline constexpr uint32_t kFixedUpdate = 1u << 2;
inline constexpr uint32_t kCollisionEnter = 1u << 3;
inline constexpr uint32_t kCollisionStay = 1u << 4;
inline constexpr uint32_t kCollisionExit = 1u << 5;
inline constexpr uint32_t kTriggerEnter = 1u << 6;
inline constexpr uint32_t kTriggerExit = 1u << 7;
inline constexpr uint32_t kContacts = kCollisionEnter | kCollisionStay | kCollisionExit | kTriggerEnter | kTriggerExit;
inline constexpr uint32_t kAll = ~0u;
} // namespace moment

/// Game code: a component with the moments of the behaviour model. Every moment runs on the main
/// thread between frames; an exception (a missing reference) ends only the handler it came from.
class Behaviour : public Component {
public:
    Behaviour() { behaviour_ = true; }

    // Moments, in the order the engine may call them.
    virtual void awake() {}      ///< when the object is created (or first made active)
    virtual void onEnable() {}   ///< every time the behaviour becomes enabled and active
    virtual void onDisable() {}
    virtual void start() {}      ///< once, before the first update
    virtual void update() {}     ///< every frame
    virtual void lateUpdate() {} ///< every frame, after all updates and routines
    virtual void fixedUpdate() {} ///< every physics step, before the world steps
    virtual void onDestroy() {}
    virtual void onCollisionEnter(const Collision2D&) {}
    virtual void onCollisionStay(const Collision2D&) {}
    virtual void onCollisionExit(const Collision2D&) {}
    virtual void onTriggerEnter(Collider2D&) {}
    virtual void onTriggerExit(Collider2D&) {}
    virtual void onPointerDown() {} ///< the primary pointer was pressed on this object's collider
    virtual void onPointerUp() {}   ///< the pointer was released after a press on this object

    /// Runs the registered operation `op` once after `delay` seconds of game time.
    void invoke(const std::string& op, float delay);
    /// Runs `op` after `delay` seconds and then every `repeatRate` seconds while the behaviour lives.
    void invokeRepeating(const std::string& op, float delay, float repeatRate);
    void cancelInvoke();
    void cancelInvoke(const std::string& op);
    [[nodiscard]] bool isInvoking(const std::string& op) const;
    /// Ends every routine this behaviour started.
    void stopAllRoutines();

    [[nodiscard]] bool started() const { return started_; }
    /// Whether the class has code for the moment (moment::k…); true for classes the registry does not know.
    [[nodiscard]] bool hasMoment(uint32_t m) const { return (moments_ & m) != 0; }
    [[nodiscard]] uint32_t moments() const { return moments_; }

protected:
    void onActiveChanged(bool active) override;

private:
    friend class Game;
    bool awoken_ = false;
    bool started_ = false;
    bool startQueued_ = false;
    uint32_t moments_ = moment::kAll;
};

inline Behaviour* Component::asBehaviour() { return behaviour_ ? static_cast<Behaviour*>(this) : nullptr; }
inline const Behaviour* Component::asBehaviour() const {
    return behaviour_ ? static_cast<const Behaviour*>(this) : nullptr;
}

/// The moments T overrides: a member that T (or a base between it and Behaviour) declares names that
/// class, one it only inherits names Behaviour.
template <class T>
constexpr uint32_t momentsOf() {
    if constexpr (!std::is_base_of_v<Behaviour, T>) {
        return 0;
    } else {
        uint32_t m = 0;
        auto own = [&](auto member, auto base, uint32_t bit) {
            if (!std::is_same_v<decltype(member), decltype(base)>) m |= bit;
        };
        own(&T::update, &Behaviour::update, moment::kUpdate);
        own(&T::lateUpdate, &Behaviour::lateUpdate, moment::kLateUpdate);
        own(&T::fixedUpdate, &Behaviour::fixedUpdate, moment::kFixedUpdate);
        own(&T::onCollisionEnter, &Behaviour::onCollisionEnter, moment::kCollisionEnter);
        own(&T::onCollisionStay, &Behaviour::onCollisionStay, moment::kCollisionStay);
        own(&T::onCollisionExit, &Behaviour::onCollisionExit, moment::kCollisionExit);
        own(&T::onTriggerEnter, &Behaviour::onTriggerEnter, moment::kTriggerEnter);
        own(&T::onTriggerExit, &Behaviour::onTriggerExit, moment::kTriggerExit);
        return m;
    }
}

} // namespace pf
