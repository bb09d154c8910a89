/*
 * Ties each JSON key to the AdSettings field of the same name, then lets a single read of the file
 * do the overriding. A field with no line here cannot be set from the file.
 */
#include "engine/platform/AdSettings.h"

#include "engine/platform/JsonSettingsFile.h"

namespace pf {

// Every add has to come before read, which is the last step and whose result goes back to the
// caller unchanged.
std::string AdSettings::loadFile(const std::string& path) {
    JsonSettingsFile f;
    f.add("appId", appId);
    f.add("androidBannerId", androidBannerId);
    f.add("androidInterstitialId", androidInterstitialId);
    f.add("androidRewardedId", androidRewardedId);
    f.add("iosBannerId", iosBannerId);
    f.add("iosInterstitialId", iosInterstitialId);
    f.add("iosRewardedId", iosRewardedId);
    f.add("testDeviceId", testDeviceId);
    f.add("loadDelaySeconds", loadDelaySeconds, 0);
    f.add("failLoads", failLoads);
    f.add("failureMessage", failureMessage);
    f.add("rewardType", rewardType);
    f.add("rewardAmount", rewardAmount, 0);
    f.add("rewardedVideoSeconds", rewardedVideoSeconds, 0);
    f.add("fill", fill);
    f.add("interstitialGraceSeconds", interstitialGraceSeconds, 0);
    f.add("interstitialAfterSavedKey", interstitialAfterSavedKey);
    f.add("interstitialSpacingSeconds", interstitialSpacingSeconds, 0);
    return f.read(path);
}

} // namespace pf
