/*
 * Checks that a scene restarted from the HUD plays the same as one started anew. One game plays
 * the input script up to the restart time and is restarted, as many times as the options ask; then
 * it and a newly built game each play the whole script at a fixed 60 frames a second. After each
 * frame the physical objects and new log lines are written out as text, and the first frame whose
 * text differs is reported.
 */
#include "tools/RestartCheck.h"

#include <memory>
#include <sstream>
#include <vector>

#include "app/LevelPlay.h"
#include "app/Startup.h"
#include "engine/Game.h"
#include "engine/InputScript.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Rigidbody2D.h"

namespace pf {

namespace {

// What the ad stand-in writes depends on wall-clock fill, not on the level.
bool fromAds(const std::string& line) {
    return line.find("Ad") != std::string::npos || line.find("Interstitial") != std::string::npos ||
           line.find("Reward") != std::string::npos;
}

/// One line per physical object, and one for the frame's log lines.
std::vector<std::string> frameState(Game& g, size_t& logSeen) {
    std::vector<std::string> out;
    std::ostringstream log;
    for (; logSeen < g.log().lines().size(); ++logSeen)
        if (!fromAds(g.log().lines()[logSeen])) log << g.log().lines()[logSeen] << "; ";
    // Pushed even when nothing was logged, so that entry 0 is the log in every frame and the
    // objects line up from entry 1.
    out.push_back("log: " + log.str());
    g.forEachObject([&](GameObject& o) {
        auto* rb = o.getComponent<Rigidbody2D>();
        if (!rb && !o.getComponent<Collider2D>()) return;
        std::ostringstream s;
        s.precision(9);
        s << o.name() << (o.activeInHierarchy() ? "" : " (inactive)") << " at " << o.position().x << " "
          << o.position().y << " turned " << o.eulerAngles().z;
        if (rb)
            s << " moving " << rb->velocity().x << " " << rb->velocity().y << " spin " << rb->angularVelocity()
              << (rb->isAwake() ? "" : " asleep");
        out.push_back(s.str());
    });
    return out;
}

std::vector<std::vector<std::string>> play(Game& g, const InputScript& script, double seconds, bool keep) {
    InputScriptPlayer player(script);
    std::vector<std::vector<std::string>> frames;
    // Lines logged before this run, by startup or an earlier run, are not counted as its output.
    size_t logSeen = g.log().lines().size();
    // Rounded to the nearest frame: 2.51 seconds is 150.6 frames, so 151 are played.
    const long n = static_cast<long>(seconds * 60 + 0.5);
    for (long i = 0; i < n; ++i) {
        // Time comes from the frame's index rather than a running sum, so both games get the same
        // times with no drift.
        player.apply(g, static_cast<double>(i) / 60.0);
        g.frame(1 / 60.0f);
        if (keep) frames.push_back(frameState(g, logSeen));
    }
    return frames;
}

} // namespace

RestartCheck checkRestart(const Registry& registry, const std::string& scene, const InputScript& script,
                          const RestartCheckOptions& options) {
    auto start = [&] {
        GameOptions o;
        o.assetsDir = options.assetsDir;
        auto g = std::make_unique<Game>(registry, o);
        g->setErrorSink([](const std::string&) {});
        startGame(*g, scene);
        return g;
    };
    double at = options.restartAt;
    // A negative time counts from the script's first release: -1.5 with a release at 2.0 restarts
    // at 3.5. Without a release it counts from the start.
    if (at < 0) {
        double released = 0;
        for (const InputEvent& e : script.events())
            if (e.kind == InputEvent::Kind::Release) {
                released = e.time;
                break;
            }
        at = released - at;
    }
    RestartCheck check;
    auto again = start();
    for (int r = 0; r < options.restarts; ++r) {
        play(*again, script, at, false);
        // The win or lose panel is up over the HUD by then.
        check.overFirst = again->log().contains("YouWin!") || again->log().contains("GameOver");
        if (check.overFirst || !restartFromHud(*again)) return check;
    }
    check.restarted = true;
    auto fresh = start();
    auto a = play(*fresh, script, options.seconds, true);
    auto b = play(*again, script, options.seconds, true);
    check.frames = static_cast<long>(a.size());
    // Both runs last equally long, so an index into one is valid in the other.
    for (size_t i = 0; i < a.size(); ++i) {
        if (a[i] == b[i]) continue;
        check.firstDifference = static_cast<long>(i);
        for (size_t k = 0; k < std::max(a[i].size(), b[i].size()); ++k) {
            check.fresh = k < a[i].size() ? a[i][k] : "(nothing)";
            check.again = k < b[i].size() ? b[i][k] : "(nothing)";
            if (check.fresh != check.again) break;
        }
        break;
    }
    return check;
}

} // namespace pf
