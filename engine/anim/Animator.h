#pragma once
#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/anim/AnimationRef.h"

namespace pf {

class RectTransform;
class SpriteRenderer;
class UIImage;
class UIText;

/// Runs an animation controller on its object: one state at a time, its clip posing the object and its
/// descendants, triggers and clip ends moving it to other states. It advances with game time, only
/// while enabled and active; switched back on, it starts again from the default state. Removing it
/// leaves the object in its last pose.
class Animator : public Component {
public:
    AnimationRef controller;

    /// Sets a trigger; it stays set until a transition takes it (or resetTrigger).
    void setTrigger(const std::string& name);
    void resetTrigger(const std::string& name);
    [[nodiscard]] bool triggerSet(const std::string& name) const;
    /// Jumps to the state at time 0; an unknown name is reported and ignored.
    void play(const std::string& stateName);
    /// "" without a controller.
    [[nodiscard]] const std::string& currentStateName() const;
    [[nodiscard]] bool isInState(const std::string& stateName) const {
        return currentStateName() == stateName;
    }
    /// Time in the current state over its clip length: 0 at entry, 1 at the end, counting on past 1
    /// (a looping clip's whole part is the number of loops done).
    [[nodiscard]] float normalizedTime() const;
    /// Seconds spent in the current state (scaled by the state's speed).
    [[nodiscard]] float stateTime() const { return time_; }

protected:
    [[nodiscard]] bool ticks() const override { return true; }
    void frameTick(float dt) override;
    void onActiveChanged(bool active) override;

private:
    [[nodiscard]] const AnimState* state() const;
    void enter(int index);
    bool takeTrigger();
    /// Fires the events in (from, to] (and at `from` itself right after entry); false when one of them
    /// moved the animator to another state.
    bool fireEvents(float from, float to);
    void applyPose();
    GameObject* target(const std::string& path);
    /// What each track of the current state drives, looked up when the state is entered.
    struct TrackTarget {
        Ref<GameObject> object;
        Ref<SpriteRenderer> sprite;
        Ref<UIImage> image;
        Ref<UIText> text;
        Ref<RectTransform> rect;
    };
    void resolveTargets(const AnimState& s);

    int state_ = -1;
    float time_ = 0;
    bool fresh_ = true; ///< entered, nothing of the state played yet
    bool wasActive_ = false;
    uint64_t entries_ = 0; ///< bumped on every state change, so an event can tell it moved us
    std::vector<std::string> triggers_;
    std::vector<TrackTarget> targets_;
    uint64_t targetsEntry_ = 0; ///< the state entry targets_ were looked up for (0: none)
};

} // namespace pf
