#pragma once
#include <functional>
#include <string>
#include <vector>

namespace pf {

class Registry;

struct GeneratorOptions {
    std::string assetsDir;
    int from = 1;
    int to = 306;
    /// Layouts tried per level before giving up on it.
    int attempts = 10;
    int maxShots = 3;
    int threads = 0; ///< for the solver; 0: one per core
    /// Writes the first layout of each level without solving it (a level set to play with while the
    /// real run goes; such levels have no solution yet).
    bool layoutOnly = false;
    std::function<void(const std::string&)> progress;
};

struct GeneratedLevel {
    int level = 0;
    bool skipped = false; ///< the scene is authored by hand (no marker); left alone
    bool solved = false;
    int attempt = 0;
    int shots = 0;
    std::string kind;
};

/// Whether the generator may write this scene file: it does not exist yet, or its first object is the
/// "Generated Level" marker.
bool mayOverwrite(const std::string& scenePath);

/// Writes generated levels `from` … `to` into assets/scenes and, for each, a solution found by the solver
/// into assets/solutions. A layout counts only when its solution wins on replay and doing nothing does
/// not; otherwise the next attempt's layout is tried. Scenes written by hand are never touched.
std::vector<GeneratedLevel> generateLevels(const Registry& registry, const GeneratorOptions& options);

/// Whether a level, as its scene file stands now, is won by `script` (and not by doing nothing).
bool levelChecksOut(const Registry& registry, const std::string& assetsDir, const std::string& scene,
                    const std::string& script, std::string& why);

} // namespace pf
