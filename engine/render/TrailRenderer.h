#pragma once
#include <span>
#include <vector>

#include "engine/Component.h"
#include "engine/Math.h"

namespace pf {

/// Leaves a fading strip behind its object: the world positions of the last `time` seconds (game time).
/// Switching it off hides and forgets the trail.
class TrailRenderer : public Component {
  public:
    struct Point {
        Vec2 position;
        double born;
    };

    float time = 0.5f;
    float startWidth = 0.1f;
    float endWidth = 0.0f;
    Color startColor = Color::white();
    Color endColor{1, 1, 1, 0};
    int sortingOrder = 0;
    /// While false no new points are added; the old ones still fade away.
    bool emitting = true;
    /// A new point is laid only once the object has moved this far from the last one.
    float minVertexDistance = 0.02f;

    void clear();
    /// Newest last; the object's current position is not included.
    [[nodiscard]] std::span<const Point> points() const {
        return {points_.data() + first_, points_.size() - first_};
    }
    /// Age of a point in seconds of game time.
    [[nodiscard]] float age(const Point& p) const;
    [[nodiscard]] std::string validate() const override;

  protected:
    void onActiveChanged(bool active) override;
    void frameTick(float dt) override;
    [[nodiscard]] bool ticks() const override { return true; }

  private:
    // Points from first_ on are the trail's: old ones are dropped at the front by moving first_, and
    // the list keeps its room, so a trail that lives on makes no heap allocation.
    std::vector<Point> points_;
    size_t first_ = 0;
};

} // namespace pf
