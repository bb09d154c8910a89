/*
 * Turns the command line into a RunOptions and hands it to runHeadless or runWindow, whose result
 * becomes the exit code. Arguments refused here end with 2 before either runner starts. Checks
 * that need only one value sit on the options themselves, while the screenshot's time and the
 * options tied to --headless are checked after parsing.
 */
#include <cmath>
#include <cstdio>
#include <string>

#include <CLI/CLI.hpp>

#include "app/HeadlessRunner.h"
#include "app/UserFolders.h"
#include "app/WindowRunner.h"

int main(int argc, char** argv) {
    CLI::App app{"Pinfall: pull the ball back, let go, knock every pin down.\n"
                 "Without --headless the game opens in a window."};
    app.set_version_flag("--version", "pinfall " PINFALL_VERSION);
    pf::RunOptions o;
    // Set before --assets is declared, because capture_default_str copies the value at that moment
    // into the help text.
    o.assetsDir = pf::defaultAssetsDir();
    bool headless = false;
    std::string screenshot;
    app.add_flag("--headless", headless, "run without a window or sound device, at a fixed frame time");
    app.add_option("--scene", o.scene, "start at this scene of the build list");
    auto* file = app.add_option("--scene-file", o.sceneFile, "run a scene file (also one outside the build list)");
    // Both are checked with the run's length in mind (HeadlessRunner), not here.
    auto* secs = app.add_option("--seconds", o.seconds, "how long to run, in frames of 1/fps seconds");
    app.add_option("--frames", o.frames, "how many frames to run")->excludes(secs);
    app.add_option("--input", o.inputFile, "timed pointer and key events (docs/input-script.md)")->check(CLI::ExistingFile);
    app.add_option("--fps", o.fps, "frames per second of game time in headless runs")->check(CLI::Range(1, 1000));
    app.add_option("--seed", o.seed, "seed of the random source");
    app.add_flag("--no-ads", o.noAds, "the ad stand-in has no fill: no banner, no full-screen ads");
    app.add_option("--data-dir", o.dataDir, "folder of the saved settings (default: the per-user data folder)");
    app.add_option("--screenshot", screenshot, "write the last frame (or the one at @SECONDS) as a PNG: PNG[@SECONDS]");
    app.add_option("--assets", o.assetsDir, "the assets folder")->capture_default_str();
    // get_option throws for an unknown name, so --scene has to be declared by now.
    file->excludes(app.get_option("--scene"));
    try {
        app.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        // --help and --version end here too, with 0; a refused argument ends with 2, as every other one.
        int code = app.exit(e);
        return code == 0 ? 0 : 2;
    }

    if (!screenshot.empty()) {
        auto at = screenshot.rfind('@');
        if (at != std::string::npos) {
            try {
                size_t used = 0;
                o.screenshotAt = std::stod(screenshot.substr(at + 1), &used);
                // stod stops at the first character it cannot use: for "2.5s" used is 3 of 4,
                // which is refused. It also accepts "nan" and "inf", hence the isfinite test. The
                // throw joins stod's own exceptions in the handler below.
                if (used != screenshot.size() - at - 1 || !std::isfinite(*o.screenshotAt) || *o.screenshotAt < 0)
                    throw std::invalid_argument("bad");
            } catch (const std::exception&) {
                std::fprintf(stderr, "error: --screenshot: \"%s\" is not PNG@SECONDS\n", screenshot.c_str());
                return 2;
            }
            screenshot = screenshot.substr(0, at);
        }
        o.screenshot = screenshot;
    }
    if (headless) return pf::runHeadless(o);
    // Reached in window mode, where these options are refused aloud instead of being silently
    // ignored.
    if (!o.sceneFile.empty() || !o.inputFile.empty() || o.seconds || o.frames) {
        std::fprintf(stderr, "error: --scene-file, --input, --seconds and --frames go with --headless\n");
        return 2;
    }
    return pf::runWindow(o);
}
