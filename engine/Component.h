#pragma once
#include "engine/Ref.h"

namespace pf {

class Behaviour;
class GameObject;
struct TypeInfo;

/// Something attached to a game object: an engine part (body, collider, sprite, …) or a behaviour.
/// Engine parts react to the hooks below; behaviours get the moments of Behaviour.
class Component : public Object {
public:
    [[nodiscard]] GameObject& gameObject() const { return *owner_; }
    [[nodiscard]] bool enabled() const { return enabled_; }
    void setEnabled(bool e);
    /// Enabled and on an object that is active in the hierarchy.
    [[nodiscard]] bool isActiveAndEnabled() const;
    [[nodiscard]] bool removed() const { return removed_; }
    /// Removal was asked for this frame (it takes effect at the end of the frame).
    [[nodiscard]] bool pendingRemoval() const { return removeRequested_ || removed_; }
    [[nodiscard]] const TypeInfo* typeInfo() const { return type_; }
    /// This component as a behaviour (game code), or null for an engine part; cheaper than a cast.
    [[nodiscard]] Behaviour* asBehaviour();
    [[nodiscard]] const Behaviour* asBehaviour() const;

    /// Checks authored values once before anything uses them; returns an error message or "".
    [[nodiscard]] virtual std::string validate() const { return {}; }

protected:
    /// Called once the component is on its object and its authored fields are set.
    virtual void onCreated() {}
    /// Called whenever isActiveAndEnabled() changes.
    virtual void onActiveChanged(bool /*active*/) {}
    /// Called once before the component goes away (removal or destruction of the object).
    virtual void onRemoved() {}
    /// Called after the object, or an ancestor, changed parent.
    virtual void onHierarchyChanged() {}
    /// Engine parts that advance with time (animators, particles, trails) get this every frame.
    virtual void frameTick(float /*dt*/) {}
    [[nodiscard]] virtual bool ticks() const { return false; }

private:
    friend class Game;
    friend class GameObject;
    GameObject* owner_ = nullptr;
    const TypeInfo* type_ = nullptr;
    bool enabled_ = true;
    bool lastActive_ = false;
    bool created_ = false;
    bool removed_ = false;
    bool removeRequested_ = false;

protected:
    bool behaviour_ = false; ///< set by Behaviour
};

} // namespace pf
