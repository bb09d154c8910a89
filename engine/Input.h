#pragma once
#include <set>
#include <string>

#include "engine/Math.h"

namespace pf {

enum class Key { Escape, D, Delete };

/// The primary pointer and the keys the game uses, as seen in the current frame. The window or the
/// headless runner feeds it between frames.
class Input {
public:
    // Read by behaviours.
    [[nodiscard]] bool pointerHeld() const { return held_; }
    [[nodiscard]] bool pointerPressedThisFrame() const { return pressed_; }
    [[nodiscard]] bool pointerReleasedThisFrame() const { return released_; }
    /// In screen pixels, origin bottom left as the camera counts them.
    [[nodiscard]] Vec2 pointerScreen() const { return screen_; }
    [[nodiscard]] bool keyPressed(Key k) const { return down_.count(k) > 0; }
    [[nodiscard]] bool keyHeld(Key k) const { return held_keys_.count(k) > 0; }
    /// Mouse-wheel notches turned this frame; positive away from the player (scrolls up).
    [[nodiscard]] float wheel() const { return wheel_; }

    // Fed by the platform.
    void beginFrame();
    void pointerDown(Vec2 screen);
    void pointerMove(Vec2 screen) { screen_ = screen; }
    void pointerUp(Vec2 screen);
    void keyDown(Key k);
    void keyUp(Key k);
    void wheelTurned(float notches) { wheel_ += notches; }

private:
    bool held_ = false, pressed_ = false, released_ = false;
    Vec2 screen_{};
    float wheel_ = 0;
    std::set<Key> down_, held_keys_;
};

} // namespace pf
