#pragma once
#include <memory>

#include "engine/Assets.h"
#include "engine/Behaviour.h"
#include "flow/GhostDots.h"

namespace pf {

/// Faint dots behind the ball in flight; the path of the last shot stays until the next one is let go.
/// Drawn only; it touches nothing.
class ShotTrail : public Behaviour {
  public:
    PictureRef dot;
    /// World units between two dots.
    float spacing = 0.28f;
    int maxDots = 90;

    void start() override;
    void lateUpdate() override;

    [[nodiscard]] size_t dots() const { return trail_ ? trail_->size() : 0; }

  private:
    std::unique_ptr<GhostDots> trail_;
    uint64_t shot_ = 0; ///< id of the ball followed last
    bool following_ = false;
};

} // namespace pf
