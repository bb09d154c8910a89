#pragma once
#include <set>
#include <string>
#include <vector>

#include "engine/Behaviour.h"

namespace pf {

class PinHolder;
class Pins;

/// A little more for the hits, kept subtle and drawn only: a "+100" that rises from every pin knocked
/// (one pop-up for the pins knocked together),
/// a short shake of the picture when a holder breaks loose, and the game slowed for a moment when the
/// last pin goes.
class HitFeedback : public Behaviour {
  public:
    int pointsPerPin = 100;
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
    Routine popup(Vec3 at, int pins);
    Routine shake();
    Routine slowDown();

    // Found once: a level makes its pins and holders when it loads.
    std::vector<Ref<Pins>> pins_;
    std::vector<Ref<PinHolder>> holders_;
    std::set<uint64_t> knocked_;
    // The pop-up still rising takes the pins knocked soon after it into its count.
    Ref<GameObject> lastPopup_;
    double lastPopupAt_ = -1;
    int lastPopupPins_ = 0;
    Vec3 lastPopupAtPin_{};
    std::set<uint64_t> fixed_; ///< holders still fixed in place
    bool slowing_ = false;
    bool slowed_ = false;
    bool shaking_ = false;
};

} // namespace pf
