#include "app/HeadlessRunner.h"

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <iostream>

#include <fmt/format.h>

#include "app/GameBehaviours.h"
#include "app/Startup.h"
#include "app/UserFolders.h"
#include "engine/Game.h"
#include "engine/InputScript.h"
#include "engine/SceneLoader.h"

namespace pf {

std::string settingsPathFor(const std::string& dataDir) {
    const std::string dir = dataDir.empty() ? userDataDir() : dataDir;
    return (std::filesystem::path(dir) / "settings.db").string();
}

namespace {

// A headless run is told how long to last; beyond these it would never end in practice.
constexpr double kMaxSeconds = 1e6;
constexpr long kMaxFrames = 100'000'000;

// Frames the run lasts and the frame the screenshot is taken after (-1: none); "" or what is wrong.
std::string planRun(const RunOptions& o, long& frames, long& shotFrame) {
    if (o.seconds && !(*o.seconds >= 0 && *o.seconds <= kMaxSeconds))
        return fmt::format("--seconds: expected a number of seconds from 0 to {:g}, got {}", kMaxSeconds, *o.seconds);
    if (o.frames && (*o.frames < 0 || *o.frames > kMaxFrames))
        return fmt::format("--frames: expected a number of frames from 0 to {}, got {}", kMaxFrames, *o.frames);
    frames = o.frames ? *o.frames : static_cast<long>(std::llround((o.seconds ? *o.seconds : 5.0) * o.fps));
    shotFrame = -1;
    if (o.screenshot.empty()) return {};
    shotFrame = o.screenshotAt ? std::max(1L, static_cast<long>(std::llround(*o.screenshotAt * o.fps))) : frames;
    if (shotFrame < 1 || shotFrame > frames)
        return fmt::format("--screenshot: the run lasts {:g} s ({} frames); there is no frame {}to capture",
                           static_cast<double>(frames) / o.fps, frames,
                           o.screenshotAt ? fmt::format("at {:g} s ", *o.screenshotAt) : std::string());
    return {};
}

} // namespace

int runHeadless(const RunOptions& o) {
    long frames = 0, shotFrame = -1;
    if (std::string bad = planRun(o, frames, shotFrame); !bad.empty()) {
        std::fprintf(stderr, "error: %s\n", bad.c_str());
        return 2;
    }
    Registry registry;
    registerGameBehaviours(registry);
    GameOptions go;
    if (!o.assetsDir.empty()) go.assetsDir = o.assetsDir;
    go.seed = o.seed;
    go.noAds = o.noAds;
    try {
        go.settingsPath = settingsPathFor(o.dataDir);
        go.dataDir = std::filesystem::path(go.settingsPath).parent_path().string();
    } catch (const std::exception& e) {
        std::fprintf(stderr, "error: %s\n", e.what());
        return 2;
    }

    std::optional<InputScriptPlayer> player;
    if (!o.inputFile.empty()) {
        try {
            player.emplace(InputScript::load(o.inputFile));
        } catch (const InputScriptError& e) {
            std::fprintf(stderr, "error: %s\n", e.what());
            return 2;
        }
    }

    std::unique_ptr<Game> game;
    try {
        game = std::make_unique<Game>(registry, go);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "error: %s\n", e.what());
        return 2;
    }
    // A line is out as soon as it is written: what a watcher has read has happened, even if the run is
    // killed the next moment.
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    game->log().setSink([](const std::string& line) {
        std::fwrite(line.data(), 1, line.size(), stdout);
        std::fputc('\n', stdout);
    });
    int errors = 0;
    game->setErrorSink([&errors](const std::string& m) {
        ++errors;
        std::fprintf(stderr, "error: %s\n", m.c_str());
    });

    auto drawer = o.screenshot.empty() ? nullptr : createOffscreenDrawer(*game);
    if (!o.screenshot.empty() && !drawer) {
        std::fprintf(stderr, "error: screenshots need the drawing layer, which could not start\n");
        return 2;
    }

    // Frames are drawn only when something asks for a capture: the screenshot, a share.
    game->setCaptureDrawer(drawer.get());

    try {
        if (!o.sceneFile.empty()) startGameFromFile(*game, o.sceneFile);
        else startGame(*game, o.scene);
    } catch (const LoadError& e) {
        std::fprintf(stderr, "error: %s\n", e.what());
        return 1;
    }

    const double dt = 1.0 / o.fps;
    bool shotTaken = false;
    for (long i = 0; i < frames && !game->quitRequested(); ++i) {
        if (player) player->apply(*game, static_cast<double>(i) * dt);
        else game->input().beginFrame();
        if (i + 1 == shotFrame) game->requestScreenCapture(o.screenshot);
        game->frame(static_cast<float>(dt));
        shotTaken |= i + 1 == shotFrame;
    }
    game->setCaptureDrawer(nullptr);
    std::fflush(stdout);
    if (shotFrame > 0 && !shotTaken) {
        std::fprintf(stderr, "error: --screenshot: the game quit at %.3f s, before the frame to capture\n",
                     game->time().unscaledTime);
        ++errors;
    }
    // The run could not do all it was asked: a behaviour error, a screenshot not written.
    return errors > 0 ? 3 : 0;
}

} // namespace pf
