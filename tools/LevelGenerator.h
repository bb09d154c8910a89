#pragma once
#include <functional>
#include <string>
#include <vector>

namespace pf {

class Registry;

struct GeneratorOptions {
    std::string assetsDir;
    std::string targetsPath; ///< the level target table; the source tree's when empty
    int from = 21;
    int to = 255;
    /// When not empty, only these levels of from … to are made again (the others count as settled).
    std::vector<int> only;
    /// Layouts measured per level (and again for each mechanism dropped) before the best one found is
    /// relaxed into its range's band.
    int attempts = 50;
    int maxShots = 3;
    int threads = 0; ///< threads measuring a level; 0: one per core
    /// Writes the first layout of each level without measuring or solving it (a level set to look at
    /// while the real run goes; such levels have no solution yet).
    bool layoutOnly = false;
    /// Draws every level anew; otherwise a level whose layout on disk (with its solution) still meets
    /// every check stays as it is, and a run remakes only what falls short.
    bool remake = false;
    bool verbose = false; ///< report every attempt and why it was not kept
    std::function<void(const std::string&)> progress;
};

struct GeneratedLevel {
    int level = 0;
    bool skipped = false; ///< written by hand or by another mode; left alone
    bool solved = false;
    bool relaxed = false; ///< kept with a one-shot share outside its own band
    int attempt = 0;
    int shots = 0, stars = 0;
    double p1 = 0;           ///< share of on-screen pulls that win in one shot
    double robust5 = 0, robust20 = 0, human = 0;
    std::string kind;
    std::vector<std::string> mechanisms;
    std::string why; ///< what was relaxed, or why nothing was kept
};

/// Whether the generator may write this scene file: it does not exist yet, or its first object is the
/// "Generated Level" marker.
bool mayOverwrite(const std::string& scenePath);

/// Writes generated levels `from` … `to` into assets/scenes and, for each, its solution into
/// assets/solutions. A layout is kept when its one-shot share falls in the level's band, its solution
/// wins on replay and still wins with the pull moved (5 px: nearly always; 20 px: mostly), a person
/// replaying it wins often enough, and doing nothing does not win, judged against every other level as
/// its file stands; a level whose file already passes stays as it is (unless `remake`). Scenes written
/// by hand are never touched.
std::vector<GeneratedLevel> generateLevels(const Registry& registry, const GeneratorOptions& options);

/// Whether a level, as its scene file stands now, is won by `script` (and not by doing nothing), and
/// `script` plays out the same after the HUD's restart as from a fresh start.
bool levelChecksOut(const Registry& registry, const std::string& assetsDir, const std::string& scene,
                    const std::string& script, std::string& why);

} // namespace pf
