/*
 * Binds the ad behaviours to the names the registry knows them by. Each add() call names a type
 * and chains the fields and operations it exposes; members left out, such as the Request methods,
 * are not reachable by name through these entries.
 */
#include "ads/Registration.h"

#include "ads/AdService.h"
#include "ads/GameManager.h"
#include "ads/NativeShare.h"
#include "ads/Rewards.h"
#include "ads/WinShare.h"
#include "ads/myscript.h"
#include "engine/FieldCodecs.h"
#include "engine/ui/UIText.h"

namespace pf {

void registerAdBehaviours(Registry& r) {
    // The operation "ShowRewardBasedVideo" is bound to ShowRewardBasedVideoBound(), the variant
    // that takes text, and not to the method of the same name, which takes an int.
    r.add<AdService>("AdService")
        .field("androidBannerID", &AdService::androidBannerID)
        .field("androidIntersititialID", &AdService::androidIntersititialID)
        .field("androidRewardedAdID", &AdService::androidRewardedAdID)
        .field("iOSBannerID", &AdService::iOSBannerID)
        .field("iOSIntersititialID", &AdService::iOSIntersititialID)
        .field("iOSRewardedAdID", &AdService::iOSRewardedAdID)
        .op("ShowInterstitial", &AdService::ShowInterstitial)
        .op("showBanner", &AdService::showBanner)
        .op("hideBanner", &AdService::hideBanner)
        .op("ShowRewardBasedVideo", &AdService::ShowRewardBasedVideoBound);
    r.add<myscript>("myscript").field("isBanner", &myscript::isBanner);
    r.add<Rewards>("Rewards").field("adID", &Rewards::adID).op("ShowAd", &Rewards::ShowAd);
    r.add<GameManager>("GameManager")
        .field("OfferCanvas", &GameManager::OfferCanvas)
        .op("offerCanvasDisplay", &GameManager::offerCanvasDisplay)
        .op("btnOfferCanvasNo", &GameManager::btnOfferCanvasNo)
        .op("WatchVideoReward", &GameManager::WatchVideoReward);
    r.add<NativeShare>("NativeShare")
        .field("ScreenshotName", &NativeShare::ScreenshotName)
        .op("ShareScreenshotWithText", &NativeShare::ShareScreenshotWithText);
    // WinShare.h only forward-declares the types behind share and levelLabel; their full
    // definitions come from the headers included above.
    r.add<WinShare>("WinShare")
        .field("share", &WinShare::share)
        .field("levelLabel", &WinShare::levelLabel)
        .field("message", &WinShare::message)
        .op("Share", &WinShare::Share);
}

} // namespace pf
