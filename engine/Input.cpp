/*
 * Keeps held state across frames, while presses, releases and wheel turns last only until
 * beginFrame clears them.
 */
#include "engine/Input.h"

namespace pf {

void Input::beginFrame() {
    pressed_ = released_ = false;
    wheel_ = 0;
    down_.clear();
}

void Input::pointerDown(Vec2 screen) {
    screen_ = screen;
    if (!held_) pressed_ = true;
    held_ = true;
}

void Input::pointerUp(Vec2 screen) {
    screen_ = screen;
    if (held_) released_ = true;
    held_ = false;
}

void Input::keyDown(Key k) {
    // A repeat for a key already held adds no press.
    if (!held_keys_.count(k)) down_.insert(k);
    held_keys_.insert(k);
}

void Input::keyUp(Key k) { held_keys_.erase(k); }

} // namespace pf
