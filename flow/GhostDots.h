#pragma once
#include <vector>

#include "engine/Assets.h"
#include "engine/Math.h"
#include "engine/Ref.h"

namespace pf {

class Game;
class GameObject;

/// A row of faint dots in the world, drawn only: no body, no collider, nothing a shot can meet.
class GhostDots {
  public:
    GhostDots(PictureRef picture, Color color, float size, int sortingOrder)
        : picture_(std::move(picture)), color_(color), size_(size), order_(sortingOrder) {}
    /// Shows a dot at each point (reusing the dots already made).
    void show(Game& game, const std::vector<Vec2>& points);
    void add(Game& game, Vec2 point);
    void clear(Game& game);
    [[nodiscard]] size_t size() const { return shown_; }
    [[nodiscard]] Vec2 last() const { return lastPoint_; }

  private:
    GameObject* dot(Game& game, size_t i);

    PictureRef picture_;
    Color color_;
    float size_;
    int order_;
    std::vector<Ref<GameObject>> dots_;
    size_t shown_ = 0;
    Vec2 lastPoint_{};
};

} // namespace pf
