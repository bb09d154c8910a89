/*
 * Builds and connects the desktop services that stand in for the phone's, and gives them their
 * frame time. Settings are read while the platform is built, but the ad SDK and its settings wait
 * for the first ads() call. A bad settings file is reported as a game error and the defaults stay
 * in use.
 */
#include "engine/platform/Platform.h"

#include <filesystem>

#include "engine/Game.h"
#include "engine/platform/AdSdk.h"

namespace pf {

namespace {
// Gives "" when no data folder was configured, which the callers take as nothing to load.
std::string configFile(const AppStorage& s, const char* name) {
    return s.configuredDir().empty() ? std::string() : (std::filesystem::path(s.configuredDir()) / name).string();
}
} // namespace

Platform::Platform(Game& game)
    : game_(game), storage_(game.options().dataDir), notices_(game),
      desktopShare_(game.log(), launcher_, storage_, notices_, settings_,
                    [&game](const std::string& m) { game.reportError(m); }),
      share_([this](const SharedItem& item) { desktopShare_.share(item); },
             [&game](const std::string& m) { game.reportError(m); }),
      urls_(game.log(), settings_, [&game](const std::string& m) { game.reportError(m); }) {
    if (std::string path = configFile(storage_, "platform.json"); !path.empty())
        if (std::string err = settings_.loadFile(path); !err.empty())
            game_.reportError(err + "; the default platform settings are used");
    game_.addPointerTarget(&notices_);
}

// The game holds a plain pointer to the notices, so it must be withdrawn before they are
// destroyed.
Platform::~Platform() { game_.removePointerTarget(&notices_); }

AdSdk& Platform::ads() {
    if (!ads_) {
        AdSettings s;
        if (std::string path = configFile(storage_, "ads.json"); !path.empty())
            if (std::string err = s.loadFile(path); !err.empty())
                game_.reportError(err + "; the default ad settings are used");
        // Applied after the file, so the game's option wins over whatever ads.json set.
        if (game_.options().noAds) s.fill = false;
        ads_ = std::make_unique<AdSdk>(std::move(s));
        ads_->setSavedSettingReader([this](const std::string& key) { return game_.settings().getInt(key); });
    }
    return *ads_;
}

void Platform::frameStarted(double unscaledTime) {
    // Time reaches the SDK only once it exists; a frame does not create it.
    if (ads_) ads_->advanceTo(unscaledTime);
    notices_.frameStarted(unscaledTime);
}

} // namespace pf
