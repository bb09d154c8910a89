// pinfall-generate: writes the generated levels (with their solutions) and the level selection screen.
#include <cstdio>
#include <filesystem>
#include <fstream>

#include <CLI/CLI.hpp>

#include "app/GameBehaviours.h"
#include "engine/Registry.h"
#include "tools/LevelGenerator.h"
#include "tools/SelectionScreen.h"

// Writes either the selection scene or a range of levels. The status is 0 on success, 1 when some
// level ended without a solution and 2 when a file cannot be written or the generator throws.
int main(int argc, char** argv) {
    CLI::App app{"Writes generated slingshot levels, each checked winnable by the solver, and the level "
                 "selection screen. Scenes whose first object is not \"Generated Level\" are never touched."};
    app.require_subcommand(1);
    pf::GeneratorOptions o;
    o.assetsDir = PINFALL_DEFAULT_ASSETS;
    app.add_option("--assets", o.assetsDir, "the assets folder");

    auto* levels = app.add_subcommand("levels", "generate levels and their solutions");
    // The upper limit repeats SelectionGeometry::kLevels as a plain number, here and for --to, so
    // a change in the number of levels has to be made in each place.
    levels->add_option("--from", o.from, "first level")->check(CLI::Range(1, 306));
    levels->add_option("--to", o.to, "last level")->check(CLI::Range(1, 306));
    levels->add_option("--attempts", o.attempts, "layouts to try per level")->check(CLI::Range(1, 50));
    levels->add_option("--shots", o.maxShots, "most shots a solution may use")->check(CLI::Range(1, 10));
    levels->add_option("--threads", o.threads, "solver threads (default: one per core)");
    levels->add_flag("--layout-only", o.layoutOnly, "write the layouts without solving them");

    app.add_subcommand("selection", "write assets/scenes/LevelSelection.json");
    CLI11_PARSE(app, argc, argv);

    if (app.got_subcommand("selection")) {
        auto path = std::filesystem::path(o.assetsDir) / "scenes" / "LevelSelection.json";
        // Opening a stream creates no folders: without a "scenes" folder under the assets this
        // fails and the status is 2. No registry is needed, since the scene is built from
        // constants alone.
        std::ofstream f(path);
        f << pf::selectionSceneJson();
        if (!f) {
            std::fprintf(stderr, "error: cannot write %s\n", path.string().c_str());
            return 2;
        }
        std::printf("wrote %s\n", path.string().c_str());
        return 0;
    }

    pf::Registry registry;
    pf::registerGameBehaviours(registry);
    // Flushed line by line so that progress shows at once even when stdout is a pipe or a file.
    o.progress = [](const std::string& s) {
        std::printf("%s\n", s.c_str());
        std::fflush(stdout);
    };
    int unsolved = 0;
    try {
        // Skipped levels do not count as failures, and with --layout-only nothing does, because no
        // layout was meant to be solved.
        for (auto& r : pf::generateLevels(registry, o)) unsolved += !r.skipped && !r.solved && !o.layoutOnly;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "error: %s\n", e.what());
        return 2;
    }
    if (unsolved) {
        std::fprintf(stderr, "%d level(s) have no winnable layout\n", unsolved);
        return 1;
    }
    return 0;
}
