#pragma once
#include <set>
#include <string>

#include "engine/Behaviour.h"

namespace pf {

/// A little more for the hits, kept subtle and drawn only: a "+100" that rises from every pin knocked,
/// a short shake of the picture when a holder breaks loose, and the game slowed for a moment when the
/// last pin goes.
class HitFeedback : public Behaviour {
  public:
    std::string popupText = "+100";
    float shakeSeconds = 0.25f;
    float shakeSize = 0.05f;
    float slowSpeed = 0.35f;
    /// Unscaled seconds the game stays slowed.
    float slowSeconds = 0.6f;

    void start() override;
    void lateUpdate() override;
    /// A level left while slowed leaves the next scene at full speed.
    void onDestroy() override;

    [[nodiscard]] bool slowing() const { return slowing_; }
    [[nodiscard]] bool shaking() const { return shaking_; }

  private:
    Routine popup(Vec3 at);
    Routine shake();
    Routine slowDown();

    std::set<uint64_t> knocked_;
    std::set<uint64_t> holders_; ///< holders still fixed in place
    bool slowing_ = false;
    bool slowed_ = false;
    bool shaking_ = false;
};

} // namespace pf
