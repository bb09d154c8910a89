/*
 * Draws a row of dots from a pool of sprite objects that grows on demand and is hidden, not
 * destroyed, between uses. add() takes the object at index shown_, which makes shown_ both the
 * count of visible dots and the next free slot.
 */
#include "flow/GhostDots.h"

#include "engine/Game.h"
#include "engine/render/SpriteRenderer.h"

namespace pf {

GameObject* GhostDots::dot(Game& game, size_t i) {
    while (dots_.size() <= i) {
        GameObject& o = game.createObject("Ghost Dot");
        auto& s = o.addComponent<SpriteRenderer>();
        s.picture = picture_;
        s.color = color_;
        s.size = {size_, size_};
        s.sortingOrder = order_;
        dots_.emplace_back(&o);
    }
    return dots_[i].get();
}

void GhostDots::show(Game& game, const std::vector<Vec2>& points) {
    clear(game);
    for (Vec2 p : points)
        add(game, p);
}

void GhostDots::add(Game& game, Vec2 point) {
    if (GameObject* o = dot(game, shown_)) {
        o->setPosition({point.x, point.y, 1});
        o->setActive(true);
        ++shown_;
        lastPoint_ = point;
    }
}

void GhostDots::clear(Game&) {
    for (auto& d : dots_)
        if (GameObject* o = d.get()) o->setActive(false);
    // The pool stays: showing 3 points after 5 reuses entries 0 to 2 and leaves 3 and 4 hidden.
    shown_ = 0;
}

} // namespace pf
