#pragma once
#include <SDL.h>

#include "engine/ui/ScreenRect.h"

namespace pf {

class Canvas;
class Game;
class GameObject;
class Painter;

/// Draws the active UI canvases over the world in their sortingOrder; within a canvas, parents before
/// children in hierarchy order. A scroll view clips what lies inside it to its rectangle.
class CanvasDrawer {
  public:
    explicit CanvasDrawer(Painter& painter) : painter_(painter) {}
    void draw(Game& game);
    /// Makes ready the pictures of every UI image in the scene, shown or not, at the size each has at
    /// rest (an element that grows in from nothing at its full size).
    void prepare(Game& game);

  private:
    void drawTree(Game& game, GameObject& o, const ScreenRect& clip, float scale);
    void setClip(const ScreenRect& clip);
    [[nodiscard]] SDL_FPoint toScreen(Vec2 p) const { return {p.x, height_ - p.y}; }

    Painter& painter_;
    float width_ = 0, height_ = 0;
};

} // namespace pf
