/*
 * Keeps an object's activity, place in the tree and local transform, and works out its world pose
 * from the parent chain. Local setters store a value and take a new serial; world setters first
 * convert through the parent and then use the local ones. World getters go through world(), which
 * reuses its stored pose while the chain's highest serial is unchanged. Activity runs down the
 * tree from setActive and setParent through refreshActive. Objects not attached to a game hold the
 * same data but send no notices.
 */
#include "engine/GameObject.h"

#include <algorithm>
#include <string_view>

#include "engine/Game.h"
#include "engine/ObjectWalk.h"

namespace pf {

GameObject::~GameObject() = default;

void GameObject::setTag(std::string t) {
    tag_ = std::move(t);
    if (attached()) game().treeChanged();
}

void GameObject::setActive(bool active) {
    if (activeSelf_ == active) return;
    activeSelf_ = active;
    // Outside a game only the object's own flag changes; activeInHierarchy_ is left alone.
    if (!attached()) return;
    refreshActive(parent_ ? parent_->activeInHierarchy_ : true);
}

void GameObject::refreshActive(bool parentActive) {
    bool now = parentActive && activeSelf_ && !pendingDestroy_;
    // Children depend on this object only through this value, so when it stays the same the whole
    // subtree can be skipped.
    if (now == activeInHierarchy_) return;
    // Stored before the game is told, so whatever the notice runs already reads the new state.
    activeInHierarchy_ = now;
    if (attached()) {
        game().treeChanged();
        game().objectActivated(*this);
    }
    forEachAsItStands(children_, [now](GameObject& c) { c.refreshActive(now); });
}

GameObject* GameObject::child(int i) const {
    return i >= 0 && i < static_cast<int>(children_.size()) ? children_[static_cast<size_t>(i)] : nullptr;
}

GameObject* GameObject::findChild(const std::string& path) const {
    // Names between slashes, as std::getline would split them: "" finds this object, a trailing slash
    // adds nothing, an empty name between two slashes matches a child named "".
    const GameObject* cur = this;
    std::string_view rest = path;
    while (cur && !rest.empty()) {
        size_t slash = rest.find('/');
        std::string_view part = rest.substr(0, slash);
        // For "arm/hand/" the first pass takes "arm" and leaves "hand/"; the second takes "hand"
        // and leaves nothing, which ends the loop.
        rest = slash == std::string_view::npos ? std::string_view{} : rest.substr(slash + 1);
        const GameObject* next = nullptr;
        for (auto* c : cur->children_)
            if (c->name_ == part) {
                next = c;
                break;
            }
        cur = next;
    }
    return const_cast<GameObject*>(cur);
}

GameObject* GameObject::root() {
    GameObject* r = this;
    while (r->parent_) r = r->parent_;
    return r;
}

bool GameObject::isDescendantOf(const GameObject* other) const {
    for (const GameObject* p = parent_; p; p = p->parent_)
        if (p == other) return true;
    return false;
}

int GameObject::siblingIndex() const {
    // Roots have no sibling list here, so they give -1.
    if (!parent_) return -1;
    auto it = std::find(parent_->children_.begin(), parent_->children_.end(), this);
    return static_cast<int>(it - parent_->children_.begin());
}

void GameObject::setParent(GameObject* newParent, bool worldPositionStays) {
    // Parenting to itself or to a descendant would close a loop, and the walks up parent_ would
    // never end.
    if (newParent == parent_ || newParent == this || (newParent && newParent->isDescendantOf(this))) return;
    // Read before the links change, because the world pose follows parent_.
    Vec3 wp = position();
    Quat wr = rotation();
    Vec3 ws = lossyScale();
    if (parent_) std::erase(parent_->children_, this);
    parent_ = newParent;
    if (parent_) parent_->children_.push_back(this);
    if (worldPositionStays) {
        if (parent_) {
            Vec3 ps = parent_->lossyScale();
            localPosition_ = parent_->inverseTransformPoint(wp);
            localEuler_ = (parent_->rotation().inverse() * wr).toEuler();
            // World scale 6 under a parent scale of 2 gives local 3. An axis where the parent's
            // scale is zero cannot be divided, so it takes the world value.
            localScale_ = {ps.x != 0 ? ws.x / ps.x : ws.x, ps.y != 0 ? ws.y / ps.y : ws.y, ps.z != 0 ? ws.z / ps.z : ws.z};
        } else {
            localPosition_ = wp;
            localEuler_ = wr.toEuler();
            localScale_ = ws;
        }
    }
    // Needed even when the local pose is untouched: a new parent alone moves the object in the
    // world.
    markTransformChanged();
    if (attached()) {
        game().objectHierarchyChanged(*this);
        refreshActive(parent_ ? parent_->activeInHierarchy_ : true);
    }
}

void GameObject::detachChildren() {
    // Walks a copy, since setParent erases each child from children_.
    for (auto* c : std::vector<GameObject*>(children_)) c->setParent(nullptr, true);
}

// The game's counter is shared by its objects, so the newest write is the highest serial in any
// chain it belongs to.
void GameObject::markTransformChanged() { serial_ = attached() ? game().nextTransformSerial() : serial_ + 1; }

uint64_t GameObject::transformSerial() const {
    uint64_t s = serial_;
    for (const GameObject* p = parent_; p; p = p->parent_) s = std::max(s, p->serial_);
    return s;
}

void GameObject::setLocalPosition(Vec3 p) {
    localPosition_ = p;
    markTransformChanged();
}
void GameObject::setLocalEulerAngles(Vec3 e) {
    localEuler_ = e;
    markTransformChanged();
}
void GameObject::setLocalScale(Vec3 s) {
    localScale_ = s;
    markTransformChanged();
}

const GameObject::World& GameObject::world() const {
    // Serials only grow, and a write anywhere up the chain raises the chain's highest: an unchanged
    // serial means an unchanged pose. Objects outside a game count their serials alone, so they are
    // worked out every time.
    const uint64_t s = transformSerial();
    if (worldKnown_ && worldSerial_ == s) return world_;
    bool keep = attached();
    if (parent_) {
        const World& p = parent_->world();
        // A pose built on a parent whose own pose is not kept could go stale unnoticed, so it is
        // not kept either.
        keep = keep && parent_->worldKnown_;
        // A parent at x 10 with scale 2 and no rotation puts local x 1 at 12.
        world_.position = p.position + p.rotation.rotate(scale(p.scale, localPosition_));
        world_.rotation = p.rotation * localRotation();
        world_.scale = scale(p.scale, localScale_);
    } else {
        world_ = {localPosition_, localRotation(), localScale_};
    }
    worldSerial_ = s;
    worldKnown_ = keep;
    return world_;
}

// Clears the descendants too: their poses were built from this one, and no serial has moved to
// show the change.
void GameObject::forgetWorld() {
    worldKnown_ = false;
    for (auto* c : children_) c->forgetWorld();
}

Quat GameObject::localRotation() const {
    // Checked against the angles themselves, so a move or a parent's change does not repeat the
    // conversion.
    if (!localRotationKnown_ || !sameBits(rotationFrom_, localEuler_)) {
        rotationFrom_ = localEuler_;
        localRotation_ = Quat::fromEuler(localEuler_);
        localRotationKnown_ = true;
    }
    return localRotation_;
}

Vec3 GameObject::eulerAngles() const {
    const Quat& q = world().rotation;
    if (!eulerKnown_ || !sameBits(eulerFrom_, q)) {
        eulerFrom_ = q;
        euler_ = q.toEuler();
        eulerKnown_ = true;
    }
    return euler_;
}

Vec3 GameObject::position() const { return world().position; }

void GameObject::setPosition(Vec3 p) { setLocalPosition(parent_ ? parent_->inverseTransformPoint(p) : p); }

Quat GameObject::rotation() const { return world().rotation; }

void GameObject::setRotation(Quat q) {
    setLocalEulerAngles(parent_ ? (parent_->rotation().inverse() * q).toEuler() : q.toEuler());
}

Vec3 GameObject::lossyScale() const { return world().scale; }

Vec3 GameObject::transformPoint(Vec3 local) const {
    const World& w = world();
    return w.position + w.rotation.rotate(scale(w.scale, local));
}

Vec3 GameObject::inverseTransformPoint(Vec3 point) const {
    const World& w = world();
    Vec3 s = w.scale;
    Vec3 v = w.rotation.inverse().rotate(point - w.position);
    // Undoes transformPoint in reverse order: x 12 seen from an object at 10 with scale 2 gives 1.
    // An axis of zero scale gives 0 instead of dividing by it.
    return {s.x != 0 ? v.x / s.x : 0, s.y != 0 ? v.y / s.y : 0, s.z != 0 ? v.z / s.z : 0};
}

Component& GameObject::addComponent(std::unique_ptr<Component> c) {
    c->owner_ = this;
    // A type already set is kept; otherwise it is looked up from the component's dynamic class,
    // which needs the game's registry.
    if (!c->type_ && attached()) c->type_ = game().registry().find(std::type_index(typeid(*c)));
    Component& ref = *c;
    components_.push_back(std::move(c));
    // Remembered answers include nulls, so a type looked for earlier and not found would stay
    // missing.
    lookups_.clear();
    if (attached()) game().componentAdded(ref);
    return ref;
}

void GameObject::missingComponent(std::type_index type) const {
    // Without a game, or for an unregistered class, the message falls back to the compiler's own
    // type name.
    const TypeInfo* info = attached() ? game().registry().find(type) : nullptr;
    throw MissingReference("\"" + name_ + "\" has no " + (info ? info->name : std::string(type.name())));
}

} // namespace pf
