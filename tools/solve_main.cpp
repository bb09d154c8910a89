// pinfall-solve: finds and records a winning sequence of shots for a slingshot level (or of throws or
// kicks for a bonus scene).
#include <cstdio>
#include <fstream>
#include <sstream>

#include <CLI/CLI.hpp>

#include "app/GameBehaviours.h"
#include "engine/InputScript.h"
#include "engine/Registry.h"
#include "tools/BonusSolver.h"
#include "tools/HumanPlay.h"
#include "tools/LevelSolver.h"

// Finds a winning script for a scene or, with --human, replays a stored solution with human error
// and prints how often it wins. The replay branch comes first and returns on its own, so no
// solving happens there. Otherwise the kind of scene picks the level solver or the bonus solver,
// and the script found is written under a header to a file or to standard output. The exit code is
// 0 for success, 1 when no win is found and 2 when something cannot be read, loaded or written.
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
    app.add_option("--grid", o.oneShotGrid, "spacing of the pull end points tried for a one-shot win, world units")
        ->check(CLI::Range(0.02, 0.5));
    app.add_flag("--shot-by-shot", o.shotByShot, "no one-shot search: a shot for each group of tins, from the start");
    bool onScreen = false;
    app.add_flag("--on-screen", onScreen, "only pulls that end on the screen, as a finger's would");
    app.add_option("--out", out, "where to write the script (default: standard output)");
    pf::HumanOptions human;
    // Zero stands for solving. The range check on --human starts at 1, so a value above 0 shows
    // that the option was given.
    human.trials = 0;
    std::string solutionFile;
    app.add_option("--human", human.trials,
                   "instead of solving, replay the level's solution N times as a person would (pulls scattered "
                   "by 20 px, shots up to 0.5 s late) and print the share won")
        ->check(CLI::Range(1, 100000));
    app.add_option("--solution", solutionFile, "the solution to replay with --human (default: assets/solutions/SCENE.txt)");
    app.add_option("--seed", human.seed, "random draws of --human");
    app.add_option("--sigma", human.aimSigma, "scatter of a pull's end point with --human, world units");
    app.add_option("--late", human.maxLate, "most a shot comes late with --human, seconds");
    app.add_option("--tap-late", human.maxTapLate, "most a tap comes late with --human, seconds");
    bool playedOnly = false;
    app.add_flag("--played", playedOnly,
                 "with --human: print the script a person without error plays from the solution (every ball)");
    CLI11_PARSE(app, argc, argv);
    pf::Registry registry;
    pf::registerGameBehaviours(registry);
    if (human.trials > 0) {
        if (solutionFile.empty()) {
            std::string name = o.scene;
            // File names have '-' for spaces, so a scene called "Level A" is looked up as
            // Level-A.txt. A path given with --solution is used as it stands.
            for (char& c : name)
                if (c == ' ') c = '-';
            solutionFile = o.assetsDir + "/solutions/" + name + ".txt";
        }
        std::ifstream in(solutionFile);
        if (!in) {
            std::fprintf(stderr, "error: cannot read the solution %s\n", solutionFile.c_str());
            return 2;
        }
        std::stringstream text;
        text << in.rdbuf();
        // --threads is stored in the solver's options, so it has to be carried over for the
        // replays.
        human.threads = o.threads;
        try {
            auto shots = pf::readShots(text.str(), solutionFile);
            // A single run without error, so the trial count serves only to get into this branch.
            // The first line printed says whether it won, and so does the exit code.
            if (playedOnly) {
                bool won = false;
                std::string played = pf::playedWithoutError(registry, o.assetsDir, o.scene, shots, &won);
                std::printf("# %s level %s without error\n%s", won ? "Wins" : "Does not win", o.scene.c_str(), played.c_str());
                return won ? 0 : 1;
            }
            pf::HumanReport r = pf::playLikeAHuman(registry, o.assetsDir, o.scene, shots, human);
            // The share won does not affect the exit code: even 0 wins end with 0.
            std::printf("level %s: won %d of %d (%.0f%%)\n", o.scene.c_str(), r.wins, r.trials, 100 * r.winRate());
        } catch (const std::exception& e) {
            std::fprintf(stderr, "error: %s\n", e.what());
            return 2;
        }
        return 0;
    }
    // The script itself may go to standard output, so progress is kept on the error stream.
    o.progress = [](const std::string& s) { std::fprintf(stderr, "%s\n", s.c_str()); };
    // Without --on-screen the solver's own default for allowed pulls stays in force.
    if (onScreen) o.allowPull = pf::pullEndsOnScreen;
    pf::Solution s;
    // This word is printed in the header and also tells levels from bonus scenes further down, so
    // the text here and in the comparison there must stay the same.
    const char* turns = "shot(s)";
    try {
        // The scene's kind is needed before a solver can be chosen, and asking for it inside the
        // try turns a failure there into a message too.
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
    // Leaves before the output is opened, so an earlier file at --out survives a failed search.
    if (!s.found) {
        std::fprintf(stderr, "no solution within %d shots\n", o.maxShots);
        return 1;
    }
    const bool level = std::string(turns) == "shot(s)";
    // Stars are passed on only for slingshot levels; a bonus scene hands over -1 in their place.
    std::string text = pf::solutionHeader(o.scene, s.shots, level ? s.stars : -1, turns) + s.script;
    if (out.empty()) {
        std::fputs(text.c_str(), stdout);
    } else {
        std::ofstream f(out);
        f << text;
        // One test after the write covers a file that could not be opened too, since writing to
        // such a stream leaves it failed.
        if (!f) {
            std::fprintf(stderr, "error: cannot write %s\n", out.c_str());
            return 2;
        }
    }
    return 0;
}
