/*
 * Plays one state of the controller at a time. Each frame enters the default state if none is
 * current, takes at most one triggered transition, then advances the clip, firing the events
 * passed on the way and moving through clip ends into following states. The pose is written last,
 * so it shows the state the frame ended in. Events can call back into the animator; the entry
 * counter is how the running code notices that the state changed beneath it.
 */
#include "engine/anim/Animator.h"

#include <algorithm>
#include <cmath>

#include <fmt/format.h>

#include "engine/Game.h"
#include "engine/GameObject.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIImage.h"
#include "engine/ui/UIText.h"

namespace pf {

namespace {
// Zero-length states that lead on to each other must not hang a frame.
constexpr int kMaxStatesPerFrame = 16;
// Limits how many further loops one frame may replay events for, when a very short loop meets a
// long frame.
constexpr long kMaxLoopsPerFrame = 1000;
} // namespace

// Null without a controller, and also between a reset and the next frameTick, when state_ is -1.
const AnimState* Animator::state() const {
    if (!controller || state_ < 0) return nullptr;
    return &controller.controller->states[static_cast<size_t>(state_)];
}

const std::string& Animator::currentStateName() const {
    static const std::string none;
    if (!controller) return none;
    // Before the first tick the default state is named already, since that is the one about to be
    // entered.
    int i = state_ < 0 ? controller.controller->defaultState : state_;
    return controller.controller->states[static_cast<size_t>(i)].name;
}

// Every state change goes through here. The counter rises even when a state is entered again from
// itself, which comparing indices would miss.
void Animator::enter(int index) {
    state_ = index;
    time_ = 0;
    fresh_ = true;
    ++entries_;
}

void Animator::setTrigger(const std::string& name) {
    if (!triggerSet(name)) triggers_.push_back(name);
}

void Animator::resetTrigger(const std::string& name) {
    std::erase(triggers_, name);
}

bool Animator::triggerSet(const std::string& name) const {
    return std::find(triggers_.begin(), triggers_.end(), name) != triggers_.end();
}

void Animator::play(const std::string& stateName) {
    int i = controller ? controller.controller->stateIndex(stateName) : -1;
    if (i < 0) {
        game().reportError(fmt::format("animator on \"{}\": no state \"{}\" in animation \"{}\"",
                                       gameObject().name(), stateName, controller.name));
        return;
    }
    enter(i);
}

float Animator::normalizedTime() const {
    const AnimState* s = state();
    // Without a controller the clip counts as finished; with one whose state is not entered yet,
    // as just begun.
    if (!s) return controller ? 0.0f : 1.0f;
    return s->length > 0 ? time_ / s->length : 1.0f;
}

void Animator::onActiveChanged(bool active) {
    if (!active) return;
    // Switched back on, the controller starts over (an appearance plays again).
    if (wasActive_ && controller) {
        // The next frameTick then enters the default state. The first activation skips this, so
        // triggers set before it are kept.
        state_ = -1;
        triggers_.clear();
    }
    wasActive_ = true;
}

// Takes the first transition in file order that fits the state and has its trigger set, and uses
// up that trigger alone. Other triggers stay set for later frames.
bool Animator::takeTrigger() {
    for (auto& t : controller.controller->transitions) {
        if ((t.from >= 0 && t.from != state_) || !triggerSet(t.trigger)) continue;
        resetTrigger(t.trigger);
        enter(t.to);
        return true;
    }
    return false;
}

GameObject* Animator::target(const std::string& path) {
    return path.empty() ? &gameObject() : gameObject().findChild(path);
}

// Times count on across loops, so each event is tried once per loop touched. With length 2, going
// from 3.5 to 4.5 covers loops 1 and 2: an event at 1.75 fires at 3.75, one at 0.25 at 4.25.
bool Animator::fireEvents(float from, float to) {
    const AnimState* s = state();
    if (s->events.empty()) return true;
    // Right after entry the start itself counts, so that an event at time 0 fires; later an event
    // exactly at `from` has already fired in the step that ended there.
    const bool first = fresh_;
    const uint64_t entry = entries_;
    long k0 = 0, k1 = 0;
    if (s->loop) {
        k0 = static_cast<long>(std::floor(from / s->length));
        k1 = std::min(static_cast<long>(std::floor(to / s->length)), k0 + kMaxLoopsPerFrame);
    }
    for (long k = k0; k <= k1; ++k) {
        for (const AnimEvent& e : s->events) {
            float at = e.time + static_cast<float>(k) * s->length;
            if (at > to) break;
            if (at < from || (at == from && !first)) continue;
            GameObject* o = target(e.path);
            Component* c = nullptr;
            if (o)
                for (auto& comp : o->components())
                    if (comp->typeInfo() && comp->typeInfo()->name == e.type && !comp->removed()) {
                        c = comp.get();
                        break;
                    }
            if (!c) {
                game().reportError(fmt::format(
                    "animation \"{}\" state \"{}\": the event at {} s finds no {} on \"{}\"", controller.name,
                    s->name, e.time, e.type, e.path.empty() ? gameObject().name() : e.path));
                continue;
            }
            game().callOperation(*c, e.op, e.arg);
            // The operation may have called play, or switched the object off and on, which sets
            // state_ to -1 without a new entry. Either way the rest of the old state's events must
            // not fire.
            if (entries_ != entry || state_ < 0) return false;
        }
    }
    return true;
}

// Adds one entry per track, even when its object is not found, because applyPose pairs tracks and
// targets by index.
void Animator::resolveTargets(const AnimState& s) {
    targets_.clear();
    for (const AnimTrack& track : s.tracks) {
        TrackTarget t;
        if (GameObject* o = target(track.path)) {
            t.object = o;
            if (track.property == AnimProperty::Tint) {
                t.sprite = o->getComponent<SpriteRenderer>();
                t.image = o->getComponent<UIImage>();
                t.text = o->getComponent<UIText>();
            } else if (track.property == AnimProperty::AnchoredPosition) {
                t.rect = o->getComponent<RectTransform>();
            }
        }
        targets_.push_back(t);
    }
    targetsEntry_ = entries_;
}

void Animator::applyPose() {
    const AnimState* s = state();
    if (!s) return;
    if (targetsEntry_ != entries_) resolveTargets(*s);
    // A loop wraps, so time 4 in a clip of length 2 shows the pose at 0; other clips hold their
    // end.
    float t = s->loop ? std::fmod(time_, s->length) : std::min(time_, s->length);
    for (size_t i = 0; i < s->tracks.size(); ++i) {
        const AnimTrack& track = s->tracks[i];
        const TrackTarget& to = targets_[i];
        GameObject* o = to.object.get();
        if (!o) continue;
        auto v = track.sample(t);
        switch (track.property) {
        case AnimProperty::Position:
            o->setLocalPosition({v[0], v[1], v[2]});
            break;
        case AnimProperty::Rotation:
            o->setLocalEulerAngles({v[0], v[1], v[2]});
            break;
        case AnimProperty::Scale:
            o->setLocalScale({v[0], v[1], v[2]});
            break;
        case AnimProperty::Tint: {
            Color c{v[0], v[1], v[2], v[3]};
            if (auto* r = to.sprite.get()) r->color = c;
            if (auto* im = to.image.get()) im->color = c;
            if (auto* x = to.text.get()) x->color = c;
            break;
        }
        case AnimProperty::AnchoredPosition:
            if (auto* r = to.rect.get()) r->anchoredPosition = {v[0], v[1]};
            break;
        case AnimProperty::Active:
            if (o->activeSelf() != (v[0] > 0.5f)) o->setActive(v[0] > 0.5f);
            break;
        }
    }
}

void Animator::frameTick(float dt) {
    if (!controller) return;
    if (state_ < 0) enter(controller.controller->defaultState);
    takeTrigger();
    float seconds = dt; // unscaled by any state's speed
    for (int changes = 0;; ++changes) {
        const AnimState* s = state();
        float from = time_, to = time_ + seconds * s->speed;
        if (!fireEvents(from, to)) break; // an event moved us; the new state starts from its beginning
        fresh_ = false;
        // Time beyond the end passes to the next state in unscaled seconds. With length 1, speed 2
        // and time 0.8, a frame of 0.25 s reaches 1.3, and 0.3 / 2 = 0.15 s is left over.
        if (!s->loop && s->next >= 0 && to >= s->length && changes < kMaxStatesPerFrame) {
            // The old clip's last pose is reached exactly before the next state takes over.
            seconds = (to - s->length) / s->speed;
            time_ = s->length;
            // Has to come before enter, as applyPose works on the current state. Properties the
            // next clip does not drive keep these final values.
            applyPose();
            enter(s->next);
            continue;
        }
        time_ = to;
        break;
    }
    applyPose();
}

} // namespace pf
