#pragma once
#include <string>

namespace pf {

/// Desktop counterparts of the phone's platform services; `<data dir>/platform.json` may override any
/// of them with the member names below as keys.
struct PlatformSettings {
    /// The app's store listing page, opened from the main menu.
    std::string storePageUrl = "https://play.google.com/store/apps/details?id=com.pinfall.game";
    std::string privacyPolicyUrl = "https://pinfall.example.com/privacy-policy.html";
    /// Opens the folder where shared screenshots are kept; run with the folder's path as its one argument.
    std::string folderOpener = "xdg-open";

    /// Overrides from a JSON file; a missing file changes nothing. Returns "" or what is wrong with the
    /// file (naming it and the key), in which case no setting changes.
    [[nodiscard]] std::string loadFile(const std::string& path);
};

} // namespace pf
