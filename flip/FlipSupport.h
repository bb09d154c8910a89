#pragma once
// Small helpers shared by the ball-flip behaviours: the sound holder, the pointer on the play plane and
// fixed-step moves.
#include <string>
#include <vector>

#include "core/Vocabulary.h"
#include "engine/Camera.h"
#include "engine/Game.h"
#include "engine/anim/Animator.h"
#include "engine/audio/AudioSource.h"
#include "flow/AudioManager.h"

namespace pf::flip {

/// The first live AudioManager; a handler without one ends where it needed it.
inline AudioManager& audio(Game& g) {
    if (AudioManager* a = g.findObjectOfType<AudioManager>()) return *a;
    throw MissingReference("no live AudioManager");
}

inline void play(const Ref<AudioSource>& s) {
    s->play();
}

/// One entry of `sources`, chosen uniformly at random.
inline void playAny(Game& g, const std::vector<Ref<AudioSource>>& sources) {
    if (sources.empty()) throw MissingReference("no sound to choose from");
    sources[static_cast<size_t>(g.random().range(0, static_cast<int>(sources.size())))]->play();
}

/// The first live behaviour of class T; a handler without one ends there.
template <class T> T& firstLive(Game& g, const char* what) {
    if (T* t = g.findObjectOfType<T>()) return *t;
    throw MissingReference(std::string("no live ") + what);
}

/// `from` moved toward `to` by at most `maxStep`, landing on `to` when it is that close.
inline Vec3 moveTowards(Vec3 from, Vec3 to, float maxStep) {
    Vec3 d = to - from;
    float len = d.magnitude();
    if (len <= maxStep || len == 0.0f) return to;
    return from + d * (maxStep / len);
}

/// The pointer turned into a world point by the main camera, 10 units in front of it (z = 0 for a
/// camera at z = -10).
inline GameObject& mainCameraObject(Game& g) {
    Camera* cam = g.mainCamera();
    if (!cam) throw MissingReference("no main camera");
    return cam->gameObject();
}

inline Vec3 pointerPoint(Game& g) {
    float z = mainCameraObject(g).position().z;
    Vec2 w = g.pointerWorld();
    return {w.x, w.y, z + 10.0f};
}

/// The animation controller in or below the smoke overlay (tag "Smoky").
inline Animator& smokeAnimator(Game& g) {
    GameObject* smoke = g.findWithTag(vocab::kSmoky);
    if (!smoke) throw MissingReference("no object tagged \"Smoky\"");
    Animator* a = smoke->getComponentInChildren<Animator>(true);
    if (!a) throw MissingReference("the smoke overlay has no Animator");
    return *a;
}

} // namespace pf::flip
