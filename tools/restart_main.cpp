// pinfall-restart: plays scenes' solutions in a fresh game and after the HUD's restart button in a game
// that has played them a while, and tells the first frame at which the two differ.
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include <CLI/CLI.hpp>

#include "app/GameBehaviours.h"
#include "engine/InputScript.h"
#include "engine/Registry.h"
#include "tools/RestartCheck.h"

// Runs the restart comparison over a list of scenes and prints one verdict for each. Scenes come
// from the command line or, if none are named, from the solution files in the assets folder. Each
// scene's stored solution is loaded and handed to the check with the same options, and the answers
// are sorted into same, different or over too early. The exit code is 1 if any scene differs, does
// not restart or throws, and 0 otherwise.
int main(int argc, char** argv) {
    CLI::App app{"Plays each scene's solution from a fresh start and after the HUD's restart, and compares "
                 "every body and collider and the log frame by frame."};
    pf::RestartCheckOptions o;
    o.assetsDir = PINFALL_DEFAULT_ASSETS;
    std::vector<std::string> scenes;
    double after = 0.8;
    // Negative means not given, so that --after decides.
    double at = -1;
    app.add_option("scenes", scenes, "scene names (default: every scene with a solution)");
    app.add_option("--assets", o.assetsDir, "the assets folder");
    app.add_option("--after", after, "restart this many seconds after the solution's first release");
    app.add_option("--at", at, "restart at this many seconds into the solution instead");
    app.add_option("--restarts", o.restarts, "restarts in a row, each after playing to the same moment")
        ->check(CLI::Range(1, 20));
    app.add_option("--seconds", o.seconds, "seconds compared after the restart");
    CLI11_PARSE(app, argc, argv);
    // The sign carries the choice: --after 0.8 becomes -0.8, counted from the first release, while
    // --at 5 stays 5, counted from the start of the script.
    o.restartAt = at >= 0 ? at : -after;
    if (scenes.empty()) {
        for (auto& e : std::filesystem::directory_iterator(o.assetsDir + "/solutions"))
            if (e.path().extension() == ".txt") scenes.push_back(e.path().stem().string());
        // A directory is listed in no fixed order, so sorting keeps the output the same from run
        // to run.
        std::sort(scenes.begin(), scenes.end());
        // Solution files have '-' where scene names have a space; the loop below turns the name
        // back to find the file.
        for (auto& s : scenes)
            std::replace(s.begin(), s.end(), '-', ' ');
    }
    pf::Registry registry;
    pf::registerGameBehaviours(registry);
    int differ = 0, over = 0;
    for (const std::string& scene : scenes) {
        std::string file = scene;
        std::replace(file.begin(), file.end(), ' ', '-');
        // Inside the loop, so that a scene whose script cannot be loaded is counted and the others
        // still run.
        try {
            pf::InputScript script = pf::InputScript::load(o.assetsDir + "/solutions/" + file + ".txt");
            pf::RestartCheck c = pf::checkRestart(registry, scene, script, o);
            // The order of these tests matters: without a comparison firstDifference can still be
            // its default -1, which the last branch would report as no difference.
            if (c.overFirst) {
                ++over;
                std::printf("%s: won or lost before the restart moment, not compared\n", scene.c_str());
            } else if (!c.restarted) {
                ++differ;
                std::printf("%s: the restart button did not restart\n", scene.c_str());
            } else if (c.firstDifference >= 0) {
                ++differ;
                std::printf("%s: differs from frame %ld\n  fresh:   %s\n  restart: %s\n", scene.c_str(),
                            c.firstDifference, c.fresh.c_str(), c.again.c_str());
            } else {
                std::printf("%s: the same for %ld frames\n", scene.c_str(), c.frames);
            }
        } catch (const std::exception& e) {
            ++differ;
            std::printf("%s: stopped: %s\n", scene.c_str(), e.what());
        }
        std::fflush(stdout);
    }
    std::printf("%zu scenes, %d differ, %d over before the restart moment\n", scenes.size(), differ, over);
    // Scenes that were over before the restart moment do not make the run fail.
    return differ == 0 ? 0 : 1;
}
