#pragma once
#include <string>

#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Routine.h"

namespace pf {

struct Collision2D;
class Collider2D;

/// Game code: a component with the moments of the behaviour model. Every moment runs on the main
/// thread between frames; an exception (a missing reference) ends only the handler it came from.
class Behaviour : public Component {
public:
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

protected:
    void onActiveChanged(bool active) override;

private:
    friend class Game;
    bool awoken_ = false;
    bool started_ = false;
    bool startQueued_ = false;
};

} // namespace pf
