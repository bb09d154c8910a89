/*
 * Grants other kinds whenever fill is on, while interstitials must also pass the earned, grace and
 * spacing checks.
 */
#include "engine/platform/AdFillRhythm.h"

namespace pf {

bool AdFillRhythm::fills(const AdSettings& s, AdKind kind, double at, bool earned) const {
    if (!s.fill) return false;
    if (kind != AdKind::Interstitial) return true;
    if (!earned || at < s.interstitialGraceSeconds) return false;
    return !lastInterstitial_ || at - *lastInterstitial_ >= s.interstitialSpacingSeconds;
}

} // namespace pf
