// pinfall-solve: finds and records a winning sequence of shots for a slingshot level (or of throws or
// kicks for a bonus scene).
#include <cstdio>
#include <fstream>

#include <CLI/CLI.hpp>

#include "app/GameBehaviours.h"
#include "engine/Registry.h"
#include "tools/BonusSolver.h"
#include "tools/LevelSolver.h"

int main(int argc, char** argv) {
    CLI::App app{"Finds a winning sequence of shots for a level and writes it as an input script."};
    pf::SolverOptions o;
    o.assetsDir = PINFALL_DEFAULT_ASSETS;
    std::string out;
    app.add_option("--scene", o.scene, "the level's scene name")->required();
    app.add_option("--shots", o.maxShots, "most shots to use")->check(CLI::Range(1, 10));
    app.add_option("--threads", o.threads, "worker threads (default: one per core)");
    app.add_option("--assets", o.assetsDir, "the assets folder");
    app.add_flag("--verbose", o.verbose, "report every candidate shot");
    bool onScreen = false;
    app.add_flag("--on-screen", onScreen, "only pulls that end on the screen, as a finger's would");
    app.add_option("--out", out, "where to write the script (default: standard output)");
    CLI11_PARSE(app, argc, argv);
    pf::Registry registry;
    pf::registerGameBehaviours(registry);
    o.progress = [](const std::string& s) { std::fprintf(stderr, "%s\n", s.c_str()); };
    if (onScreen) o.allowPull = pf::pullEndsOnScreen;
    pf::Solution s;
    const char* turns = "shot(s)";
    try {
        pf::SceneKind kind = pf::sceneKind(registry, o);
        if (kind == pf::SceneKind::Slingshot) {
            s = pf::solveLevel(registry, o);
        } else {
            turns = kind == pf::SceneKind::Throw ? "throw(s)" : "kick(s)";
            s = pf::solveBonusScene(registry, o);
        }
    } catch (const std::exception& e) {
        std::fprintf(stderr, "error: %s\n", e.what());
        return 2;
    }
    if (!s.found) {
        std::fprintf(stderr, "no solution within %d shots\n", o.maxShots);
        return 1;
    }
    std::string text = "# Wins level " + o.scene + " in " + std::to_string(s.shots) + " " + turns +
                       "; found by pinfall-solve.\n" + s.script;
    if (out.empty()) {
        std::fputs(text.c_str(), stdout);
    } else {
        std::ofstream f(out);
        f << text;
        if (!f) {
            std::fprintf(stderr, "error: cannot write %s\n", out.c_str());
            return 2;
        }
    }
    return 0;
}
