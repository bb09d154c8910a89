#pragma once
#include <vector>

#include <SDL.h>

#include "engine/Math.h"

namespace pf {

class Component;
class Game;
class GameObject;
class Painter;

/// Draws the world's parts through the main camera: sprites, line strips, trails, world text and
/// particles, in sortingOrder with ties in hierarchy order.
class WorldDrawer {
  public:
    explicit WorldDrawer(Painter& painter) : painter_(painter) {}
    void draw(Game& game);
    /// Makes ready the pictures of every sprite in the scene, shown or not, as they stand.
    void prepare(Game& game);
    /// Draws what bodies move between the start and the end of the last physics step, as far as the
    /// frame has gone past it (window mode: a display faster than the steps sees smooth motion).
    void setInterpolated(bool on) { interpolated_ = on; }

  private:
    struct Pose {
        Vec2 at;
        float angle;
    };
    [[nodiscard]] Pose drawPose(const GameObject& o) const;
    [[nodiscard]] SDL_FPoint toScreen(Vec2 world) const {
        return {(world.x - camera_.x) * ppu_ + width_ * 0.5f, height_ * 0.5f - (world.y - camera_.y) * ppu_};
    }
    void drawPart(Game& game, Component& c);
    void look(Game& game);

    Painter& painter_;
    Vec2 camera_{};
    float ppu_ = 1;
    float width_ = 0, height_ = 0;
    bool interpolated_ = false;
    float stepFraction_ = 0;
    struct Entry {
        int order;
        Component* part;
    };
    std::vector<Entry> parts_;
};

} // namespace pf
