#pragma once
#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/ui/ScreenRect.h"

namespace pf {

class Canvas;

/// Places a UI element inside its parent's rectangle (or the canvas), in reference pixels. The anchors
/// pick a box in the parent (fractions, [0,0] bottom left); `sizeDelta` is added to that box's size and
/// `anchoredPosition` moves the pivot from the anchors' reference point. The object's local x, y are
/// added to `anchoredPosition` (so a body can push a UI element around) and its local scale scales the
/// rectangle about the pivot.
class RectTransform : public Component {
  public:
    Vec2 anchorMin{0.5f, 0.5f};
    Vec2 anchorMax{0.5f, 0.5f};
    Vec2 pivot{0.5f, 0.5f};
    Vec2 anchoredPosition{};
    Vec2 sizeDelta{100, 100};

    /// The rectangle in screen pixels, computed through the parents up to the canvas.
    [[nodiscard]] ScreenRect screenRect() const;
    /// The rectangle's size in screen pixels as it would be with the element's own scale at one (an
    /// element that grows in from nothing is drawn at this size once it is in).
    [[nodiscard]] Vec2 unscaledScreenSize() const;
    /// The canvas this element belongs to (null when outside any canvas).
    [[nodiscard]] Canvas* canvas() const;
    /// Size in reference pixels.
    [[nodiscard]] Vec2 rectSize() const;
    /// Moves the element under another parent, changing anchoredPosition so it stays where it is on screen.
    void setParentKeepingPlace(GameObject* parent);

    [[nodiscard]] std::string validate() const override;
};

} // namespace pf
