#pragma once
#include "engine/Component.h"
#include "engine/Game.h"
#include "engine/ui/ScreenRect.h"

namespace pf {

class RectTransform;
class UIButton;
class ScrollRect;

/// The root of a screen-space UI tree. Its children are laid out on a 1080 × 1920 reference screen
/// scaled to the real one. While active it takes pointer presses that land on a raycast target (an image
/// or a button) before the world sees them; presses on empty canvas space go through to the world.
class Canvas : public Component, public PointerTarget {
  public:
    static constexpr float kReferenceWidth = 1080.0f;
    static constexpr float kReferenceHeight = 1920.0f;

    /// Canvases draw, and take presses, in this order (higher on top).
    int sortingOrder = 0;

    /// Screen pixels per reference pixel.
    [[nodiscard]] float scaleFactor() const;
    /// The whole screen.
    [[nodiscard]] ScreenRect screenRect() const;
    /// The topmost raycast target (image with raycastTarget, or button) under a screen point.
    [[nodiscard]] RectTransform* raycast(Vec2 screen) const;
    /// The button being held down, if any.
    [[nodiscard]] UIButton* pressedButton() const;

    bool pointerPressed(Vec2 screen) override;
    void pointerMoved(Vec2 screen) override;
    void pointerReleased(Vec2 screen) override;
    [[nodiscard]] int pointerOrder() const override { return sortingOrder; }

  protected:
    void onActiveChanged(bool active) override;
    void onRemoved() override;

  private:
    Ref<UIButton> pressed_;
    Ref<ScrollRect> scroll_;
    Vec2 pressAt_{};
    bool dragging_ = false;
};

} // namespace pf
