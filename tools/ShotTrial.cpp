/*
 * Tries single shots by playing whole games without a player: the constructor runs one game for a
 * second to find the waiting ball and the flipper, and those positions are what later scripts are
 * built from. Each trial then starts another fresh game, feeds it the script for one pull and
 * watches the pins and the log frame by frame. The games share one asset cache, while no game
 * state passes from one trial to the next.
 */
#include "tools/ShotTrial.h"

#include <cmath>

#include <fmt/format.h>

#include "app/Startup.h"
#include "core/FingerArea.h"
#include "core/GameManagerNew.h"
#include "core/PlayerController1New.h"
#include "core/Vocabulary.h"
#include "engine/AssetCache.h"
#include "engine/Game.h"
#include "engine/InputScript.h"
#include "mechanisms/Flipper.h"
#include "tools/LevelSolver.h"

namespace pf {

namespace {
// World units; shorter pulls are left out of the grid.
constexpr double kShortestPull = 0.3;
// Seconds from the press to the release, used both in the shot line and in working out when a tap
// comes.
constexpr double kDrag = 0.3;

std::unique_ptr<Game> fresh(const Registry& r, const std::string& dir, const std::shared_ptr<AssetCache>& assets, const std::string& scene) {
    GameOptions o;
    o.assetsDir = dir;
    o.assets = assets;
    auto g = std::make_unique<Game>(r, o);
    // Errors the game reports are dropped here.
    g->setErrorSink([](const std::string&) {});
    startGame(*g, scene);
    return g;
}
} // namespace

ShotTrial::ShotTrial(const Registry& r, std::string dir, std::string scene, std::shared_ptr<AssetCache> assets)
    : registry_(r), assetsDir_(std::move(dir)), scene_(std::move(scene)), assets_(std::move(assets)) {
    if (!assets_) assets_ = std::make_shared<AssetCache>(r, assetsDir_);
    auto g = fresh(r, assetsDir_, assets_, scene_);
    // Sixty frames of 1/60 s give the level a second to set up before its ball is looked for. If
    // none is found, ready_ stays false and from_ stays at the origin.
    for (int i = 0; i < 60; ++i) {
        g->input().beginFrame();
        g->frame(1 / 60.0f);
    }
    for (GameObject* o : g->findAllWithTag(vocab::kPlayer))
        if (auto* pc = o->getComponent<PlayerController1New>(); pc && pc->started() && !pc->freeBallCheck && o->layer() == 0) {
            from_ = o->position().xy();
            ready_ = true;
            break;
        }
    if (auto* f = g->findObjectOfType<Flipper>()) flipper_ = f->gameObject().position().xy();
}

std::string ShotTrial::script(Vec2 pull, double tapAfter) const {
    std::string s = fmt::format("{:.4f} shot {:.4f} {:.4f} {:.4f} {:.4f} {}\n", kShotAt, from_.x, from_.y, pull.x, pull.y, kDrag);
    if (tapAfter >= 0 && flipper_) {
        // Rounded to a whole frame: a tap 0.51 s after the release falls at 2.0267 s, frame 121.6,
        // and is moved to frame 122, 2.0333 s. The press is then held for two frames.
        double at = std::round((kShotAt + kDrag + 1.0 / 60.0 + tapAfter) * 60.0) / 60.0;
        s += fmt::format("{:.4f} press {:.4f} {:.4f}\n{:.4f} release\n", at, flipper_->x, flipper_->y, at + 2.0 / 60.0);
    }
    return s;
}

bool ShotTrial::wins(Vec2 pull, double tapAfter, double seconds) const {
    auto g = fresh(registry_, assetsDir_, assets_, scene_);
    InputScriptPlayer player(InputScript::parse(script(pull, tapAfter), "trial"));
    auto* gm = g->findComponentWithTag<GameManagerNew>(vocab::kGameManager);
    const double dt = 1.0 / 60.0;
    // With the default 7 seconds this is (1.2 + 0.3 + 7) * 60 = 510 frames.
    const long frames = static_cast<long>((kShotAt + kDrag + seconds) * 60.0);
    for (long i = 0; i < frames; ++i) {
        player.apply(*g, static_cast<double>(i) * dt);
        g->frame(static_cast<float>(dt));
        // The manager may not be there before the first frames have run, so the search goes on
        // until it is found.
        if (!gm) gm = g->findComponentWithTag<GameManagerNew>(vocab::kGameManager);
        // A pin count of zero before the shot is no win, hence the time condition. A GameOver
        // already in the log turns even an empty level into a loss.
        if (gm && gm->noOfPins <= 0 && static_cast<double>(i) * dt > kShotAt) return !g->log().contains("GameOver");
        if (g->log().contains("GameOver")) return false;
    }
    return false;
}

std::vector<Vec2> ShotTrial::gridPulls(double step) const {
    std::vector<Vec2> pulls;
    const FingerArea a = fingerArea();
    const double lo = static_cast<double>(kAimFrom) * static_cast<double>(kDeg2Rad), hi = static_cast<double>(kAimTo) * static_cast<double>(kDeg2Rad);
    // The grid lies on multiples of the step, not on the area's edge: with step 0.5 and a left
    // edge at -2.3 the first x is ceil(-4.6) * 0.5 = -2.0.
    for (double y = std::ceil(a.bottom / step) * step; y <= a.top; y += step)
        for (double x = std::ceil(a.left / step) * step; x <= a.right; x += step) {
            Vec2 pull{static_cast<float>(x - from_.x), static_cast<float>(y - from_.y)};
            if (pull.magnitude() < kShortestPull) continue;
            // A pull of (0, -1), straight down, gives an aim of 90 degrees.
            double angle = std::atan2(-pull.y, -pull.x); // the aim is against the pull
            if (angle < lo - 1e-9 || angle > hi + 1e-9) continue;
            if (!a.contains(from_ + pull)) continue;
            pulls.push_back(pull);
        }
    return pulls;
}

} // namespace pf
