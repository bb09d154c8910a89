/*
 * Works out the reference screen in world units, then trims the banner strip and an edge margin
 * off it.
 */
#include "core/FingerArea.h"

#include "engine/platform/AdSdk.h"
#include "engine/ui/Canvas.h"

namespace pf {

namespace {
constexpr float kHalfHeight = 5;
constexpr float kRoom = 0.06f;
} // namespace

FingerArea levelScreen() {
    // A 9:16 screen gives 5 * 9 / 16 = 2.8125.
    const float halfWidth = kHalfHeight * Canvas::kReferenceWidth / Canvas::kReferenceHeight;
    return {-halfWidth, halfWidth, -kHalfHeight, kHalfHeight};
}

FingerArea fingerArea() {
    const FingerArea screen = levelScreen();
    const int w = static_cast<int>(Canvas::kReferenceWidth), h = static_cast<int>(Canvas::kReferenceHeight);
    // Pixels to world units: a banner a tenth of the screen high takes 1 unit.
    const float banner =
        static_cast<float>(AdSdk::smartBannerHeight(w, h)) / Canvas::kReferenceHeight * 2 * kHalfHeight;
    return {screen.left + kRoom, screen.right - kRoom, screen.bottom + banner + kRoom, screen.top - kRoom};
}

} // namespace pf
