#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/Math.h"

namespace pf {

class AssetCache;
class Game;
class Registry;

/// One shot of a recorded solution: a press on the waiting ball at `from` (script time `at`), a drag by
/// `pull` over `drag` seconds and the release; then, when `tapAfter` is not negative, a tap at `tapPos`
/// that many seconds after the press (a bubble to burst, a flipper to kick).
struct RecordedShot {
    double at = 0;
    Vec2 from{};
    Vec2 pull{};
    double drag = 0.3;
    double tapAfter = -1;
    Vec2 tapPos{};
    double tapHold = 2.0 / 60.0; ///< from the tap's press to its release

    [[nodiscard]] Vec2 end() const { return from + pull; }
};

/// The shots of a solution script as pinfall-solve writes it: "shot" lines, each followed by the
/// "press"/"release" pair of its tap, if any. Throws InputScriptError on a line it cannot read.
std::vector<RecordedShot> readShots(const std::string& scriptText, const std::string& fileName = "solution");

/// How far a person's play strays from a recorded solution.
struct HumanOptions {
    int trials = 100;
    uint64_t seed = 1;
    /// Standard deviation of each pull's end point, per axis, in world units: 20 px of a 1080 × 1920
    /// screen (192 px a unit).
    double aimSigma = 20.0 / 192.0;
    /// Each shot's press comes this much late at most (uniform from 0), seconds.
    double maxLate = 0.5;
    /// Each tap comes this much late at most (uniform from 0), seconds; a tap is timed by watching the
    /// ball, so it strays less than a shot.
    double maxTapLate = 0.25;
    /// A trial still undecided after this much game time counts as lost.
    double maxSeconds = 60;
    int threads = 0; ///< 0: one per core
    /// What every trial game reads; each reads its own files when empty.
    std::shared_ptr<AssetCache> assets;
};

struct HumanReport {
    int trials = 0;
    int wins = 0;
    [[nodiscard]] double winRate() const { return trials ? static_cast<double>(wins) / trials : 0; }
};

/// Plays a level `options.trials` times the way a person replays its solution. Ball k (counting from
/// 0) gets solution shot k, or the last solution shot once the solution has run out, for as long as
/// balls remain; a ball given back repeats its shot. Each pull ends where the solution's does, scattered
/// by a Gaussian of `aimSigma` and kept on the screen; each press comes when the solution's did (or half
/// a second after the ball is ready, if later) plus up to `maxLate`. A tap is timed by watching: it comes
/// as long after its cue (the ball caught by a bubble, or coming down onto a flipper) as in the
/// solution's own replay, plus up to `maxTapLate`, on the tapped thing where it is then, scattered the
/// same way; without a cue it comes the solution's delay after its shot.
/// A trial is won when the level shows "YouWin!". The same seed gives the same report on any number
/// of threads.
HumanReport playLikeAHuman(const Registry& registry, const std::string& assetsDir, const std::string& scene,
                           const std::vector<RecordedShot>& solution, const HumanOptions& options = {});

/// The input script a person without any error plays from the solution, every ball included: a solution
/// of one shot, say, becomes that shot on every ball that comes. `won` tells whether it won.
std::string playedWithoutError(const Registry& registry, const std::string& assetsDir,
                               const std::string& scene, const std::vector<RecordedShot>& solution,
                               bool* won = nullptr);

/// What a person waits for before a tap, and where they tap: a bubble that holds a ball, or the flipper
/// a shot ball is coming down onto.
std::optional<Vec2> tapCue(Game& game);

/// One trial of playLikeAHuman: whether the level was won. `trial` picks the random draws.
bool humanTrialWins(const Registry& registry, const std::string& assetsDir, const std::string& scene,
                    const std::vector<RecordedShot>& solution, const HumanOptions& options, int trial);

} // namespace pf
