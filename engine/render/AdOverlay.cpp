/*
 * Paints the ad banner and the full-screen card from the SDK's current state, and turns presses
 * and the back key into close or click calls on that same SDK. The overlay keeps no ad state of
 * its own, and each entry point checks hasAds() before it asks for the SDK.
 */
#include "engine/render/AdOverlay.h"

#include "engine/Game.h"
#include "engine/platform/AdSdk.h"
#include "engine/platform/Platform.h"
#include "engine/render/Painter.h"

namespace pf {

namespace {
bool cardShowing(AdSdk& ads) { return ads.interstitialShowing() || ads.rewardedVideoShowing(); }
} // namespace

void AdOverlay::draw(Game& game, int w, int h) {
    // Asking for the SDK would start it; a game that never used ads has nothing to show.
    if (!game.platform().hasAds()) return;
    AdSdk& ads = game.ads();
    float fw = static_cast<float>(w), fh = static_cast<float>(h);
    if (ads.bannerVisible()) {
        // takesPress() uses the same height function to decide which presses hit the strip, so the
        // two must change together.
        float bh = static_cast<float>(AdSdk::smartBannerHeight(w, h));
        painter_.quad({fw / 2, fh - bh / 2}, fw, bh, 0, Color(0.93f, 0.93f, 0.93f, 1));
        painter_.quad({fw / 2, fh - bh}, fw, 2, 0, Color(0.6f, 0.6f, 0.6f, 1));
        painter_.text("Advertisement", {fw / 2, fh - bh / 2}, static_cast<int>(bh * 0.35f), false, TextAlignment::Center,
                      Color(0.35f, 0.35f, 0.35f, 1), 0);
    }
    if (cardShowing(ads)) {
        painter_.quad({fw / 2, fh / 2}, fw, fh, 0, Color(0.05f, 0.05f, 0.08f, 0.85f));
        // Centred at half the height, the card spans 0.25 to 0.75 of the screen, which takes in
        // the text anchors at 0.42 and 0.6.
        painter_.quad({fw / 2, fh / 2}, fw * 0.82f, fh * 0.5f, 0, Color(1, 1, 1, 1));
        const char* what = ads.rewardedVideoShowing() ? "Rewarded video" : "Advertisement";
        painter_.text(what, {fw / 2, fh * 0.42f}, static_cast<int>(fw * 0.07f), true, TextAlignment::Center,
                      Color(0.15f, 0.15f, 0.2f, 1), 0);
        painter_.text("Tap to close", {fw / 2, fh * 0.6f}, static_cast<int>(fw * 0.045f), false, TextAlignment::Center,
                      Color(0.4f, 0.4f, 0.45f, 1), 0);
    }
}

bool AdOverlay::takesBackKey(Game& game) {
    if (!game.platform().hasAds()) return false;
    AdSdk& ads = game.ads();
    // Same order as in takesPress(); one key press closes one card even if both are up.
    if (ads.rewardedVideoShowing()) {
        ads.closeRewardedVideo();
        return true;
    }
    if (ads.interstitialShowing()) {
        ads.closeInterstitial();
        return true;
    }
    return false;
}

bool AdOverlay::takesPress(Game& game, Vec2 screen) {
    if (!game.platform().hasAds()) return false;
    AdSdk& ads = game.ads();
    if (ads.rewardedVideoShowing()) {
        ads.closeRewardedVideo();
        return true;
    }
    if (ads.interstitialShowing()) {
        ads.closeInterstitial();
        return true;
    }
    // Reached only with no card up, since a card takes presses anywhere. With y counted from the
    // bottom, a strip 50 high takes y up to 50.
    if (ads.bannerVisible() && screen.y <= static_cast<float>(AdSdk::smartBannerHeight(game.screenWidth(), game.screenHeight()))) {
        ads.clickBanner();
        return true;
    }
    return false;
}

} // namespace pf
