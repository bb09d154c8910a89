#pragma once
#include <functional>
#include <vector>

#include "engine/Component.h"
#include "engine/FieldCodecs.h"
#include "engine/Math.h"

namespace pf {

/// A press and release on the button's rectangle is a click: every `onClick` binding is called (with
/// its text argument, if any), then every listener added from code. A button that is not interactable
/// does nothing. The image on the same object is tinted by the button's state.
class UIButton : public Component {
  public:
    bool interactable = true;
    Color normalColor = Color::white();
    Color pressedColor{0.78f, 0.78f, 0.78f, 1};
    Color disabledColor{0.78f, 0.78f, 0.78f, 0.5f};
    std::vector<OpBinding> onClick;

    /// Called on every click after the authored bindings.
    void addListener(std::function<void()> f) { listeners_.push_back(std::move(f)); }
    void removeAllListeners() { listeners_.clear(); }
    /// Clicks the button as a press and release would (nothing when not interactable).
    void click();
    [[nodiscard]] bool isPressed() const { return pressed_; }
    /// The tint for the image of the same object in the button's current state.
    [[nodiscard]] Color stateTint() const;

  private:
    friend class Canvas;
    std::vector<std::function<void()>> listeners_;
    bool pressed_ = false;
};

} // namespace pf
