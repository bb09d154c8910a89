#pragma once
#include <cstdint>
#include <stdexcept>
#include <string>
#include <type_traits>

namespace pf {

class Game;

/// Base of everything a scene holds (objects and components). Each gets an id that is never reused,
/// so a reference that outlives its target finds out instead of touching freed memory.
class Object {
public:
    Object() = default;
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;
    virtual ~Object() = default;
    [[nodiscard]] uint64_t id() const { return id_; }
    [[nodiscard]] Game& game() const { return *game_; }
    [[nodiscard]] bool attached() const { return game_ != nullptr; }

private:
    friend class Game;
    Game* game_ = nullptr;
    uint64_t id_ = 0;
};

/// Thrown when a behaviour follows an empty or dead reference. The engine ends the handler (or routine)
/// in which it is met and goes on; later frames try again.
class MissingReference : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

Object* resolveLive(Game* game, uint64_t id);
/// Moves on whenever something leaves the game's live objects.
const uint64_t* liveEpochOf(Game* game);

/// A checked reference to a scene object or component. Empty when made from nullptr; empty again once
/// its target is destroyed (at the end of the frame of its destruction).
template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* p) { reset(p); }
    template <class U, class = std::enable_if_t<std::is_base_of_v<T, U>>>
    Ref(const Ref<U>& o) : game_(o.game_), id_(o.id_), epoch_(o.epoch_) {}

    void reset(T* p = nullptr) {
        cached_ = nullptr;
        if (p && p->attached()) {
            game_ = &static_cast<const Object*>(p)->game();
            id_ = p->id();
            epoch_ = liveEpochOf(game_);
        } else {
            game_ = nullptr;
            id_ = 0;
            epoch_ = nullptr;
        }
    }
    [[nodiscard]] T* get() const {
        if (!id_) return nullptr;
        // A target once found stays found until something leaves the game; then it is looked up again.
        if (cached_ && *epoch_ == cachedEpoch_) return cached_;
        cached_ = static_cast<T*>(resolveLive(game_, id_));
        if (cached_) cachedEpoch_ = *epoch_;
        return cached_;
    }
    T* operator->() const { return &deref(); }
    T& operator*() const { return deref(); }
    explicit operator bool() const { return get() != nullptr; }
    bool operator==(const Ref& o) const { return id_ == o.id_; }
    [[nodiscard]] uint64_t id() const { return id_; }

private:
    template <class U>
    friend class Ref;
    T& deref() const {
        T* p = get();
        if (!p) throw MissingReference("missing reference");
        return *p;
    }
    Game* game_ = nullptr;
    uint64_t id_ = 0;
    const uint64_t* epoch_ = nullptr;
    mutable T* cached_ = nullptr;
    mutable uint64_t cachedEpoch_ = 0;
};

} // namespace pf
