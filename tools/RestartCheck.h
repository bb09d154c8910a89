#pragma once
#include <string>

namespace pf {

class InputScript;
class Registry;

/// A scene's script played twice: in a fresh game, and in a game that first played it up to a moment
/// and then went through the HUD's restart button (as many times as asked).
struct RestartCheckOptions {
    std::string assetsDir;
    /// When to restart: seconds into the script; below 0, this long after its first release.
    double restartAt = -0.8;
    int restarts = 1;
    double seconds = 20;
};

struct RestartCheck {
    bool restarted = false;
    bool overFirst = false;    ///< won or lost before the restart moment: no restart to compare
    long frames = 0;           ///< frames compared
    long firstDifference = -1; ///< the first frame whose physical state or log differs; -1 for none
    std::string fresh, again;  ///< the first line that differs there, from each run
};

/// Compares, frame by frame, every object with a body or collider (pose, velocity, spin, asleep or not)
/// and the log lines of the game (the ad stand-in's aside).
RestartCheck checkRestart(const Registry& registry, const std::string& scene, const InputScript& script,
                          const RestartCheckOptions& options);

} // namespace pf
