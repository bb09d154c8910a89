#pragma once
#include <optional>
#include <string>

namespace pf {

struct RunOptions {
    std::string scene;      ///< a scene of the build list
    std::string sceneFile;  ///< or a scene file anywhere
    std::optional<double> seconds;
    std::optional<long> frames;
    std::string inputFile;
    int fps = 60;
    uint64_t seed = 1;
    bool noAds = false;     ///< the ad stand-in fills nothing
    std::string dataDir;    ///< empty: the per-user data folder
    std::string screenshot; ///< PNG path
    std::optional<double> screenshotAt;
    std::string assetsDir;
};

/// Runs the game without a window at a fixed frame time; debug log lines go to standard output.
/// Returns the process exit code; errors go to standard error.
int runHeadless(const RunOptions& options);

/// Where the saved settings live: `<data dir>/settings.db`.
std::string settingsPathFor(const std::string& dataDir);

} // namespace pf
