// pinfall-flip: makes and solves the ball-flip levels, and writes the flip level menu.
#include <cstdio>
#include <filesystem>
#include <fstream>

#include <CLI/CLI.hpp>
#include <fmt/format.h>

#include "app/GameBehaviours.h"
#include "engine/Registry.h"
#include "tools/FlipGenerator.h"
#include "tools/FlipLayout.h"
#include "tools/FlipSolver.h"

// Runs exactly one subcommand: menu, levels or solve. The status is 0 on success, 1 when a search
// comes up empty (a level not made, no solution) and 2 for a wrong choice of scene or an
// exception; CLI11_PARSE returns a status of its own when it rejects the command line.
int main(int argc, char** argv) {
    CLI::App app{
        "Makes ball-flip levels that are fair puzzles, finds the drags and double taps that pass a flip "
        "level, and writes the flip level menu."};
    app.require_subcommand(1);
    std::string assets = PINFALL_DEFAULT_ASSETS;
    int threads = 0;
    // These two options belong to the program, not to a subcommand, so they go before its name, as
    // in "pinfall-flip --threads 4 levels". They are copied into the chosen subcommand's options
    // after parsing.
    app.add_option("--assets", assets, "the assets folder");
    app.add_option("--threads", threads, "worker threads (default: one per core)");

    pf::FlipSolverOptions so;
    std::string out;
    auto* solve =
        app.add_subcommand("solve", "find a solution for one flip level and print it as an input script");
    solve->add_option("--scene", so.scene, "the level's scene name (\"Level 7\", \"256\")");
    solve->add_option("--scene-file", so.sceneFile, "or a scene file");
    solve->add_option("--samples", so.samples, "random arrangements to try")->check(CLI::Range(1, 100000));
    solve->add_option("--seed", so.seed, "seed of the random arrangements");
    solve->add_option("--out", out, "where to write the script (default: standard output)");

    pf::FlipGeneratorOptions go;
    auto* levels = app.add_subcommand("levels", "draw, check and write flip levels with their solutions");
    levels->add_option("--from", go.from, "first level")->check(CLI::Range(1, 60));
    levels->add_option("--to", go.to, "last level")->check(CLI::Range(1, 60));
    levels->add_option("--attempts", go.attempts, "layouts to try per level")->check(CLI::Range(1, 1000));
    levels->add_option("--keep", go.keepDir, "keep every layout tried in this folder");

    app.add_subcommand("menu", "write assets/scenes/LevelMenu.json");
    CLI11_PARSE(app, argc, argv);

    pf::Registry registry;
    pf::registerGameBehaviours(registry);
    // Progress goes to stderr because solve may print its script on stdout, where other lines
    // would mix with it.
    auto say = [](const std::string& s) {
        std::fprintf(stderr, "%s\n", s.c_str());
        std::fflush(stderr);
    };
    try {
        if (app.got_subcommand("menu")) {
            auto path = std::filesystem::path(assets) / "scenes" / "LevelMenu.json";
            std::ofstream f(path);
            f << pf::flipLevelMenuJson();
            // A failed open leaves the stream in a failed state and the write does nothing, so
            // this one test after the write catches it. The throw ends in the catch below, with
            // status 2.
            if (!f) throw std::runtime_error("cannot write " + path.string());
            std::printf("wrote %s\n", path.string().c_str());
            return 0;
        }
        if (app.got_subcommand("levels")) {
            go.assetsDir = assets;
            go.threads = threads;
            go.progress = say;
            int missing = 0;
            for (auto& r : pf::generateFlipLevels(registry, go)) {
                std::printf("Level %d: %s", r.level, r.made ? "made" : "NOT MADE");
                if (r.made)
                    std::printf(
                        " after %d tries; %.1f%% of random arrangements pass, %d move(s), %d of 4 near ones",
                        r.attempts, 100 * r.passRate, r.manipulations, r.support);
                std::printf("\n");
                // The bool adds 0 or 1, so this counts the levels not made; a single one is enough
                // for status 1, though the others are still reported.
                missing += !r.made;
            }
            return missing ? 1 : 0;
        }
        // Only solve gets this far, as the other subcommands have returned. The comparison is true
        // when both options are empty and when both are given, so exactly one scene source passes;
        // the choice of name below relies on that.
        if (so.scene.empty() == so.sceneFile.empty()) {
            std::fprintf(stderr, "error: give --scene or --scene-file\n");
            return 2;
        }
        so.assetsDir = assets;
        so.threads = threads;
        so.progress = say;
        pf::FlipSolution s = pf::solveFlipLevel(registry, so);
        // Only a warning: a solution that was found is still written, with status 0.
        if (s.idlePasses) std::fprintf(stderr, "warning: the ball passes without anything moved\n");
        if (!s.found) {
            std::fprintf(stderr, "no solution found\n");
            return 1;
        }
        std::string name = so.scene.empty() ? so.sceneFile : so.scene;
        // The pass rate is a fraction, so 0.034 is shown as 3.4%. The line break before the script
        // keeps its first line apart from this heading.
        std::string text = fmt::format(
            "# Passes {} with {} move(s) before the tap on the ball; {:.1f}% of random arrangements "
            "pass; found by pinfall-flip.\n{}",
            name, s.manipulations, 100 * s.passRate, s.script);
        if (out.empty()) {
            std::fputs(text.c_str(), stdout);
        } else {
            std::ofstream f(out);
            f << text;
            if (!f) throw std::runtime_error("cannot write " + out);
        }
    } catch (const std::exception& e) {
        std::fprintf(stderr, "error: %s\n", e.what());
        return 2;
    }
    return 0;
}
