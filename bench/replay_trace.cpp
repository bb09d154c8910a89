// Plays levels with their recorded solutions and prints what happened, frame by frame: every log line
// with the frame it came in, and every 30 frames a hash of every object's name, activity and local pose
// (bit for bit). Two builds that print the same trace played the same game; scripts/replay-diff.sh
// compares a build against another revision this way.
//   replay_trace ASSETS_DIR SCENE...
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>

#include "app/Startup.h"
#include "bench/BenchRegistry.h"
#include "engine/Game.h"
#include "engine/GameObject.h"
#include "engine/InputScript.h"
#include "engine/SettingsStore.h"

namespace {

struct Hash {
    uint64_t h = 1469598103934665603ull;
    void bytes(const void* p, size_t n) {
        auto* c = static_cast<const unsigned char*>(p);
        for (size_t i = 0; i < n; ++i) h = (h ^ c[i]) * 1099511628211ull;
    }
    void vec(pf::Vec3 v) {
        bytes(&v.x, sizeof v.x);
        bytes(&v.y, sizeof v.y);
        bytes(&v.z, sizeof v.z);
    }
};

uint64_t worldHash(pf::Game& g) {
    Hash h;
    g.forEachObject([&](pf::GameObject& o) {
        h.bytes(o.name().data(), o.name().size());
        const bool active = o.activeSelf();
        h.bytes(&active, 1);
        h.vec(o.localPosition());
        h.vec(o.localEulerAngles());
    });
    return h.h;
}

int play(const std::string& assets, const std::string& scene) {
    std::string file = scene;
    std::replace(file.begin(), file.end(), ' ', '-');
    pf::GameOptions options;
    options.assetsDir = assets;
    pf::Game g(pf::benchRegistry(), options);
    long frame = 0;
    g.log().setSink([&](const std::string& line) { std::printf("%s %ld: %s\n", scene.c_str(), frame, line.c_str()); });
    g.setErrorSink([&](const std::string& m) { std::printf("%s %ld: error: %s\n", scene.c_str(), frame, m.c_str()); });
    try {
        pf::startGame(g, scene);
        pf::InputScriptPlayer player(pf::InputScript::load(assets + "/solutions/" + file + ".txt"));
        const double dt = 1.0 / 60.0;
        // As long as the solutions check plays, and two seconds on past a win or a loss.
        long end = 60 * 60;
        for (; frame < end; ++frame) {
            player.apply(g, static_cast<double>(frame) * dt);
            g.frame(static_cast<float>(dt));
            if (frame % 30 == 29)
                std::printf("%s %ld: world %016llx\n", scene.c_str(), frame,
                            static_cast<unsigned long long>(worldHash(g)));
            if (end == 60 * 60 && (g.log().contains("YouWin!") || g.log().contains("GameOver")))
                end = std::min(end, frame + 120);
        }
        // A flip level notes itself as passed in the settings rather than in the log.
        std::printf("%s end %ld: world %016llx, saved %d\n", scene.c_str(), frame,
                    static_cast<unsigned long long>(worldHash(g)), g.settings().getInt(scene));
    } catch (const std::exception& e) {
        std::printf("%s %ld: stopped: %s\n", scene.c_str(), frame, e.what());
        return 1;
    }
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: replay_trace ASSETS_DIR SCENE...\n");
        return 2;
    }
    std::setvbuf(stdout, nullptr, _IOFBF, 1 << 16);
    int failed = 0;
    for (int i = 2; i < argc; ++i)
        failed += play(argv[1], argv[i]);
    return failed ? 1 : 0;
}
