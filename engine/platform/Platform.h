#pragma once
#include <memory>

#include "engine/platform/AppStorage.h"
#include "engine/platform/DesktopShare.h"
#include "engine/platform/Notices.h"
#include "engine/platform/PlatformSettings.h"
#include "engine/platform/ProcessLauncher.h"
#include "engine/platform/ShareBridge.h"
#include "engine/platform/UrlOpener.h"

namespace pf {

class AdSdk;
class Game;

/// The game's stand-ins for the phone's platform services: the ad SDK, the share dialog's Android
/// classes (and what sharing is on the desktop), the browser, the app's data folder and the notices
/// the platform shows over the game. One per game (Game::platform()); settings files
/// are read from the data folder given in GameOptions::dataDir.
class Platform {
public:
    explicit Platform(Game& game);
    /// Joins the ad SDK's worker; the game's objects (and the ad objects they hold) must be gone.
    ~Platform();
    Platform(const Platform&) = delete;
    Platform& operator=(const Platform&) = delete;

    /// Made on first use, with `<data dir>/ads.json` applied over the defaults.
    AdSdk& ads();
    [[nodiscard]] bool hasAds() const { return ads_ != nullptr; }
    ShareBridge& share() { return share_; }
    DesktopShare& desktopShare() { return desktopShare_; }
    Notices& notices() { return notices_; }
    UrlOpener& urls() { return urls_; }
    AppStorage& storage() { return storage_; }
    ProcessLauncher& launcher() { return launcher_; }
    [[nodiscard]] const PlatformSettings& settings() const { return settings_; }

    /// Called by the game at the start of every frame with its unscaled time.
    void frameStarted(double unscaledTime);

private:
    Game& game_;
    AppStorage storage_;
    PlatformSettings settings_;
    ProcessLauncher launcher_;
    Notices notices_;
    DesktopShare desktopShare_;
    ShareBridge share_;
    UrlOpener urls_;
    std::unique_ptr<AdSdk> ads_;
};

} // namespace pf
