#include "flow/ShotTrail.h"

#include "core/Vocabulary.h"
#include "engine/Game.h"

namespace pf {

namespace {
// A shot ball sits on the layer pointer picking ignores until it is given back or spent.
constexpr int kInFlightLayer = 2;
} // namespace

void ShotTrail::start() {
    trail_ = std::make_unique<GhostDots>(dot, Color{1, 1, 1, 0.5f}, 0.08f, 1);
}

void ShotTrail::lateUpdate() {
    // The ball shot is the first one found until it is spent (the next one is made after that).
    GameObject* flying = game().findWithTag(vocab::kPlayer);
    if (flying && (!flying->activeInHierarchy() || flying->layer() != kInFlightLayer)) flying = nullptr;
    if (!flying) {
        following_ = false;
        return;
    }
    const Vec2 at = flying->position().xy();
    if (flying->id() != shot_ || !following_) {
        // A new shot (a ball given back and shot again too): the last one's path goes.
        trail_->clear(game());
        shot_ = flying->id();
        following_ = true;
        trail_->add(game(), at);
        return;
    }
    if (static_cast<int>(trail_->size()) < maxDots && distance(at, trail_->last()) >= spacing)
        trail_->add(game(), at);
}

} // namespace pf
