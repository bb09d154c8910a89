#pragma once
#include <memory>
#include <string>
#include <typeindex>
#include <typeinfo>
#include <vector>

#include "engine/Math.h"
#include "engine/Ref.h"

namespace pf {

class Component;
struct ObjectDef;
struct BuildScope;

/// Layer that pointer picking ignores.
inline constexpr int kIgnorePointerLayer = 2;

/// A scene object: name, one tag, a layer, an active flag, a place in the hierarchy, a transform and
/// an ordered list of components. The world pose follows the parent chain.
class GameObject : public Object {
public:
    explicit GameObject(std::string name = "GameObject") : name_(std::move(name)) {}
    ~GameObject() override;

    [[nodiscard]] const std::string& name() const { return name_; }
    void setName(std::string n) { name_ = std::move(n); }
    [[nodiscard]] const std::string& tag() const { return tag_; }
    void setTag(std::string t);
    [[nodiscard]] bool compareTag(const std::string& t) const { return tag_ == t; }
    [[nodiscard]] int layer() const { return layer_; }
    void setLayer(int l) { layer_ = l; }

    [[nodiscard]] bool activeSelf() const { return activeSelf_; }
    [[nodiscard]] bool activeInHierarchy() const { return activeInHierarchy_; }
    void setActive(bool active);

    // Hierarchy.
    [[nodiscard]] GameObject* parent() const { return parent_; }
    [[nodiscard]] const std::vector<GameObject*>& children() const { return children_; }
    [[nodiscard]] int childCount() const { return static_cast<int>(children_.size()); }
    [[nodiscard]] GameObject* child(int i) const;
    [[nodiscard]] GameObject* findChild(const std::string& path) const;
    [[nodiscard]] GameObject* root();
    [[nodiscard]] bool isDescendantOf(const GameObject* other) const;
    /// Re-parents; with worldPositionStays the world pose is kept and the local pose recomputed.
    void setParent(GameObject* newParent, bool worldPositionStays = true);
    void detachChildren();
    [[nodiscard]] int siblingIndex() const;

    // Local transform.
    [[nodiscard]] Vec3 localPosition() const { return localPosition_; }
    void setLocalPosition(Vec3 p);
    [[nodiscard]] Vec3 localEulerAngles() const { return localEuler_; }
    void setLocalEulerAngles(Vec3 e);
    [[nodiscard]] Quat localRotation() const;
    [[nodiscard]] Vec3 localScale() const { return localScale_; }
    void setLocalScale(Vec3 s);

    // World transform.
    [[nodiscard]] Vec3 position() const;
    void setPosition(Vec3 p);
    [[nodiscard]] Quat rotation() const;
    void setRotation(Quat q);
    [[nodiscard]] Vec3 eulerAngles() const;
    void setEulerAngles(Vec3 e) { setRotation(Quat::fromEuler(e)); }
    [[nodiscard]] Vec3 lossyScale() const;
    [[nodiscard]] Vec3 transformPoint(Vec3 local) const;
    [[nodiscard]] Vec3 inverseTransformPoint(Vec3 world) const;
    [[nodiscard]] Vec3 transformDirection(Vec3 d) const { return rotation().rotate(d); }
    [[nodiscard]] Vec3 up() const { return transformDirection({0, 1, 0}); }
    [[nodiscard]] Vec3 right() const { return transformDirection({1, 0, 0}); }
    /// Bumped whenever this object's or an ancestor's transform is written; lets the physics tell a pose
    /// written by code (a teleport) from one it wrote itself.
    [[nodiscard]] uint64_t transformSerial() const;

    // Components.
    [[nodiscard]] const std::vector<std::unique_ptr<Component>>& components() const { return components_; }
    template <class T>
    [[nodiscard]] T* getComponent() const;
    template <class T>
    [[nodiscard]] std::vector<T*> getComponents() const;
    /// The object's T; a missing one throws MissingReference naming the object and the component, which
    /// ends the handler that needed it (as a missing reference does) instead of crashing.
    template <class T>
    [[nodiscard]] T& requireComponent() const;
    /// This object first, then its descendants depth first; inactive ones only when asked.
    template <class T>
    [[nodiscard]] T* getComponentInChildren(bool includeInactive = false) const;
    /// This object first, then each ancestor in turn.
    template <class T>
    [[nodiscard]] T* getComponentInParent() const;
    template <class T>
    T& addComponent();
    Component& addComponent(std::unique_ptr<Component> c);

    /// Marked to survive scene loads (only root objects can be).
    [[nodiscard]] bool survivesSceneLoad() const { return survives_; }
    [[nodiscard]] bool pendingDestroy() const { return pendingDestroy_; }

private:
    friend class Game;
    void refreshActive(bool parentActive);
    void markTransformChanged();
    [[noreturn]] void missingComponent(std::type_index type) const;
    /// The world pose, kept until this object's or an ancestor's transform serial moves on.
    struct World {
        Vec3 position;
        Quat rotation;
        Vec3 scale;
    };
    [[nodiscard]] const World& world() const;
    /// For the engine's own writes to the local pose that bump no serial.
    void forgetWorld();

    std::string name_;
    std::string tag_ = "Untagged";
    int layer_ = 0;
    bool activeSelf_ = true;
    bool activeInHierarchy_ = false; // false until the game takes the object in
    bool survives_ = false;
    bool pendingDestroy_ = false;
    GameObject* parent_ = nullptr;
    std::vector<GameObject*> children_;
    Vec3 localPosition_{};
    Vec3 localEuler_{};
    Vec3 localScale_{1, 1, 1};
    uint64_t serial_ = 0;
    mutable World world_;
    mutable uint64_t worldSerial_ = 0;
    mutable bool worldKnown_ = false;
    // The last conversions between angles and rotations, each beside what it was made from: the pose is
    // worked out again whenever anything up the chain moves, mostly from the same local angles.
    mutable Vec3 rotationFrom_{};
    mutable Quat localRotation_{};
    mutable bool localRotationKnown_ = false;
    mutable Quat eulerFrom_{};
    mutable Vec3 euler_{};
    mutable bool eulerKnown_ = false;
    std::vector<std::unique_ptr<Component>> components_;
    // What getComponent found for each type asked (null too), until the component list changes.
    struct Lookup {
        const std::type_info* type;
        void* found;
    };
    mutable std::vector<Lookup> lookups_;
    // Where the object came from, so that it can be cloned as authored.
    const ObjectDef* def_ = nullptr;
    std::shared_ptr<BuildScope> scope_, outerScope_;
};

} // namespace pf

#include "engine/Component.h"

namespace pf {

template <class T>
T* GameObject::getComponent() const {
    const std::type_info* type = &typeid(T);
    for (const Lookup& l : lookups_)
        if (l.type == type) return static_cast<T*>(l.found);
    T* found = nullptr;
    for (auto& c : components_)
        if ((found = dynamic_cast<T*>(c.get()))) break;
    if (lookups_.size() < 16) lookups_.push_back({type, found});
    return found;
}

template <class T>
T& GameObject::requireComponent() const {
    if (T* t = getComponent<T>()) return *t;
    missingComponent(typeid(T));
}

template <class T>
std::vector<T*> GameObject::getComponents() const {
    std::vector<T*> out;
    for (auto& c : components_)
        if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
    return out;
}

template <class T>
T* GameObject::getComponentInChildren(bool includeInactive) const {
    if (!includeInactive && !activeInHierarchy_) return nullptr;
    if (auto* t = getComponent<T>()) return t;
    for (auto* ch : children_)
        if (auto* t = ch->getComponentInChildren<T>(includeInactive)) return t;
    return nullptr;
}

template <class T>
T* GameObject::getComponentInParent() const {
    for (const GameObject* o = this; o; o = o->parent_)
        if (auto* t = o->getComponent<T>()) return t;
    return nullptr;
}

template <class T>
T& GameObject::addComponent() {
    return static_cast<T&>(addComponent(std::make_unique<T>()));
}

} // namespace pf
