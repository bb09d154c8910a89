// Scene and template files as the loader meets them. Whatever the bytes, loading either refuses the
// file with a LoadError or builds it, and a built scene plays a few frames; nothing else may happen
// (no other exception, no crash, no hang). Each input is tried as a scene file and as a template that
// a scene places.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

#include <unistd.h>

#include "app/GameBehaviours.h"
#include "engine/Game.h"
#include "engine/SceneLoader.h"

namespace {

namespace fs = std::filesystem;

// A private copy of the game's assets, so that the input can be one of its templates.
struct Workspace {
    pf::Registry registry;
    fs::path root;
    fs::path assets;
    Workspace() {
        pf::registerGameBehaviours(registry);
        root = fs::temp_directory_path() / ("pinfall-fuzz-" + std::to_string(::getpid()));
        assets = root / "assets";
        fs::create_directories(assets);
        for (const char* folder : {"templates", "pictures", "sounds", "animations"})
            fs::copy(fs::path(PINFALL_DEFAULT_ASSETS) / folder, assets / folder, fs::copy_options::recursive);
        std::ofstream(root / "placed.json") << R"({"objects": [{"template": "fuzz", "name": "Placed"}]})";
    }
    ~Workspace() {
        std::error_code ec;
        fs::remove_all(root, ec);
    }
};

Workspace& workspace() {
    static Workspace w;
    return w;
}

void play(const std::string& sceneFile) {
    Workspace& w = workspace();
    pf::GameOptions o;
    o.assetsDir = w.assets.string();
    pf::Game game(w.registry, o);
    game.setErrorSink([](const std::string&) {});
    game.setBuildList({});
    try {
        game.loadSceneFileNow(sceneFile);
    } catch (const pf::LoadError&) {
        return;
    }
    for (int i = 0; i < 3; ++i) {
        game.input().beginFrame();
        game.frame(1.0f / 60.0f);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    Workspace& w = workspace();
    const std::string text(reinterpret_cast<const char*>(data), size);
    std::ofstream(w.root / "scene.json", std::ios::binary | std::ios::trunc) << text;
    play((w.root / "scene.json").string());
    std::ofstream(w.assets / "templates" / "fuzz.json", std::ios::binary | std::ios::trunc) << text;
    play((w.root / "placed.json").string());
    return 0;
}
