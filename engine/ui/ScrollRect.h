#pragma once
#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Ref.h"

namespace pf {

class RectTransform;

/// Lets the pointer drag `content` inside this element's rectangle (the viewport) and fling it. A drag
/// that starts on a button inside takes over from the button once it moves far enough. Behaviours may set
/// the content's anchoredPosition directly; the view keeps the content covering the viewport only while
/// it is being dragged, flung or wheeled.
class ScrollRect : public Component {
  public:
    Ref<RectTransform> content;
    bool vertical = true;
    bool horizontal = false;
    bool inertia = true;
    /// Fraction of the fling speed left after one second.
    float decelerationRate = 0.135f;
    /// Reference pixels one mouse-wheel notch moves the content, while the pointer is over the view.
    float wheelStep = 220;

    /// Current fling speed in reference pixels per second.
    [[nodiscard]] Vec2 velocity() const { return velocity_; }
    void stopMovement() { velocity_ = {}; }

    // Driven by the canvas.
    void beginDrag(Vec2 screen);
    void drag(Vec2 screen);
    void endDrag(Vec2 screen);
    [[nodiscard]] bool dragging() const { return dragging_; }

    [[nodiscard]] std::string validate() const override;

  protected:
    void frameTick(float dt) override;
    [[nodiscard]] bool ticks() const override { return true; }

  private:
    void moveContent(Vec2 referenceDelta);
    void clampContent();

    bool dragging_ = false;
    Vec2 lastPointer_{};
    Vec2 velocity_{};
};

} // namespace pf
