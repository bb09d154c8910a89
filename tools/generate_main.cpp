// pinfall-generate: writes the generated levels (with their solutions) and the level selection screen.
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>

#include <CLI/CLI.hpp>
#include <fmt/format.h>

#include "app/GameBehaviours.h"
#include "engine/Registry.h"
#include "tools/LevelGenerator.h"
#include "tools/SelectionScreen.h"

// Turns the command line into one of two jobs: writing the level selection scene, or generating a
// range of levels and summing up the outcome. The selection job ends early, since it needs neither
// the registry nor the generator. For levels, the behaviours are registered first, the generator
// runs with the parsed options, and its results are tallied into totals and a count per mechanism.
// The exit code is 0 for success, 1 when levels remain unsolved and 2 when a file cannot be
// written or the generator throws.
int main(int argc, char** argv) {
    CLI::App app{"Writes generated slingshot levels, each measured against its targets in tools/level-targets.json "
                 "and solved, and the level selection screen. Scenes whose first object is not \"Generated Level\" "
                 "are never touched."};
    // Exactly one subcommand has to be given, so past the selection branch the job can only be
    // levels.
    app.require_subcommand(1);
    pf::GeneratorOptions o;
    o.assetsDir = PINFALL_DEFAULT_ASSETS;
    app.add_option("--assets", o.assetsDir, "the assets folder");

    auto* levels = app.add_subcommand("levels", "generate levels and their solutions");
    levels->add_option("--from", o.from, "first level")->check(CLI::Range(1, 306));
    levels->add_option("--to", o.to, "last level")->check(CLI::Range(1, 306));
    levels->add_option("--only", o.only, "only these levels of --from … --to (the others stay as they are)");
    levels->add_option("--targets", o.targetsPath, "the level target table (default: tools/level-targets.json)");
    levels->add_option("--attempts", o.attempts, "layouts to try per level")->check(CLI::Range(1, 400));
    levels->add_option("--shots", o.maxShots, "most shots a solution may use")->check(CLI::Range(1, 10));
    levels->add_option("--threads", o.threads, "levels worked on at once (default: one per core)");
    levels->add_flag("--layout-only", o.layoutOnly, "write the layouts without measuring or solving them");
    levels->add_flag("--remake", o.remake, "draw every level anew, also those whose layout still meets every check");
    levels->add_flag("--verbose", o.verbose, "report every attempt and why it was not kept");

    app.add_subcommand("selection", "write assets/scenes/LevelSelection.json");
    CLI11_PARSE(app, argc, argv);

    if (app.got_subcommand("selection")) {
        auto path = std::filesystem::path(o.assetsDir) / "scenes" / "LevelSelection.json";
        std::ofstream f(path);
        f << pf::selectionSceneJson();
        // Tested after the write, so a file that could not be opened ends up here as well.
        if (!f) {
            std::fprintf(stderr, "error: cannot write %s\n", path.string().c_str());
            return 2;
        }
        std::printf("wrote %s\n", path.string().c_str());
        return 0;
    }

    pf::Registry registry;
    pf::registerGameBehaviours(registry);
    // Flushed after each line so that progress shows at once even when the output goes to a pipe
    // or file, where it would otherwise be held in a buffer.
    o.progress = [](const std::string& s) {
        std::printf("%s\n", s.c_str());
        std::fflush(stdout);
    };
    auto start = std::chrono::steady_clock::now();
    std::vector<pf::GeneratedLevel> results;
    try {
        results = pf::generateLevels(registry, o);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "error: %s\n", e.what());
        return 2;
    }
    int unsolved = 0, relaxed = 0, made = 0;
    std::map<std::string, int> mechanisms;
    for (const auto& r : results) {
        // A skipped level adds to none of the totals, nor to the mechanism counts below.
        if (r.skipped) continue;
        ++made;
        // The flags add 0 or 1. With --layout-only nothing is solved, so a missing solution is not
        // counted and cannot lead to exit code 1.
        unsolved += !r.solved && !o.layoutOnly;
        relaxed += r.relaxed;
        // A name seen for the first time starts at 0, and the map lists the names in alphabetical
        // order at the end.
        for (const auto& m : r.mechanisms) ++mechanisms[m];
    }
    double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    std::printf("%d level(s) written in %.0f s, %d relaxed into their range's band, %d without a layout\n", made, seconds, relaxed, unsolved);
    for (const auto& [m, n] : mechanisms) std::printf("  %-14s %d levels\n", m.c_str(), n);
    if (unsolved) {
        std::fprintf(stderr, "%d level(s) have no layout that meets their targets\n", unsolved);
        return 1;
    }
    return 0;
}
