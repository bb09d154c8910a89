#pragma once
#include <optional>

#include "engine/platform/AdSettings.h"
#include "engine/platform/AdUnit.h"

namespace pf {

/// Whether the ad stand-in has fill for a load, like a network with a frequency cap: no interstitial
/// in a run's first minutes or before the player has got somewhere, then at most one per spacing. The
/// game's calls do not change; a load without fill fails with "No fill", as a real network's does.
class AdFillRhythm {
  public:
    /// Decides for a load of `kind` that completes at `at` (seconds of the SDK's clock). `earned`:
    /// the settings' saved key says the player has got far enough for interstitials.
    [[nodiscard]] bool fills(const AdSettings& s, AdKind kind, double at, bool earned) const;
    /// An interstitial went up on the screen at `at`.
    void interstitialShown(double at) { lastInterstitial_ = at; }

  private:
    std::optional<double> lastInterstitial_;
};

} // namespace pf
