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

int runHeadless(const RunOptions& o) {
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
    long frames = o.frames ? *o.frames : static_cast<long>(std::llround((o.seconds ? *o.seconds : 5.0) * o.fps));
    long shotFrame = -1;
    if (!o.screenshot.empty())
        shotFrame = o.screenshotAt ? std::max(1L, static_cast<long>(std::llround(*o.screenshotAt * o.fps))) : frames;
    for (long i = 0; i < frames && !game->quitRequested(); ++i) {
        if (player) player->apply(*game, static_cast<double>(i) * dt);
        else game->input().beginFrame();
        if (i + 1 == shotFrame) game->requestScreenCapture(o.screenshot);
        game->frame(static_cast<float>(dt));
    }
    game->setCaptureDrawer(nullptr);
    std::fflush(stdout);
    (void)errors;
    return 0;
}

} // namespace pf
