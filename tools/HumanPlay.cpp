#include "tools/HumanPlay.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <optional>
#include <random>
#include <sstream>
#include <thread>

#include <fmt/format.h>

#include "app/Startup.h"
#include "core/FingerArea.h"
#include "core/PlayerController1New.h"
#include "core/TrajectoryNew2.h"
#include "core/Vocabulary.h"
#include "engine/Game.h"
#include "engine/InputScript.h"
#include "engine/physics/Rigidbody2D.h"
#include "mechanisms/Bubble.h"
#include "mechanisms/Flipper.h"

namespace pf {

namespace {

constexpr double kFrame = 1.0 / 60.0;
/// A person needs a moment to see the next ball before pulling it.
constexpr double kReadyPause = 0.5;

/// The ball a person would pull now: on the slingshot, not shot, not spent.
GameObject* waitingBall(Game& g) {
    for (GameObject* o : g.findAllWithTag(vocab::kPlayer)) {
        auto* pc = o->getComponent<PlayerController1New>();
        auto* t = o->getComponent<TrajectoryNew2>();
        if (pc && t && pc->started() && !pc->spent && !pc->isPressed && !t->isBallThrown && o->layer() == 0 &&
            !o->pendingDestroy())
            return o;
    }
    return nullptr;
}

/// What a tap is meant for now: a bubble that holds a ball, else a flipper.
std::optional<Vec2> tapTarget(Game& g) {
    for (Bubble* b : g.findObjectsOfType<Bubble>())
        if (b->otherRb) return b->gameObject().position().xy();
    if (auto* f = g.findObjectOfType<Flipper>()) return f->gameObject().position().xy();
    return std::nullopt;
}

uint64_t splitmix(uint64_t x) {
    x += 0x9E3779B97F4A7C15ull;
    x = (x ^ (x >> 30)) * 0xBF58476D1CE4E5B9ull;
    x = (x ^ (x >> 27)) * 0x94D049BB133111EBull;
    return x ^ (x >> 31);
}

class Hand {
  public:
    Hand(const HumanOptions& o, int trial)
        : o_(o), rng_(splitmix(o.seed * 0x100000001B3ull + static_cast<uint64_t>(trial))) {}
    double late(double most) { return most > 0 ? std::uniform_real_distribution<double>(0, most)(rng_) : 0; }
    Vec2 scatter(Vec2 p) {
        if (o_.aimSigma <= 0) return p;
        std::normal_distribution<double> n(0, o_.aimSigma);
        double dx = n(rng_), dy = n(rng_);
        return {p.x + static_cast<float>(dx), p.y + static_cast<float>(dy)};
    }

  private:
    const HumanOptions& o_;
    std::mt19937_64 rng_;
};

// Written so that they read back as the very same numbers: a shot without error replays the solution.
std::string shotLine(double at, Vec2 from, Vec2 by, double drag) {
    return fmt::format("{} shot {} {} {} {} {}\n", at, from.x, from.y, by.x, by.y, drag);
}

std::string tapLines(double at, Vec2 where, double hold) {
    return fmt::format("{} press {} {}\n{} release\n", at, where.x, where.y, at + hold);
}

} // namespace

std::vector<RecordedShot> readShots(const std::string& text, const std::string& fileName) {
    InputScript::parse(text, fileName); // the same errors as a replay would give
    std::vector<RecordedShot> shots;
    std::istringstream in(text);
    std::string line;
    while (std::getline(in, line)) {
        if (auto hash = line.find('#'); hash != std::string::npos) line.erase(hash);
        std::istringstream words(line);
        double t = 0;
        std::string ev;
        if (!(words >> t >> ev)) continue;
        if (ev == "shot") {
            RecordedShot s;
            s.at = t;
            words >> s.from.x >> s.from.y >> s.pull.x >> s.pull.y;
            if (double d; words >> d) s.drag = d;
            shots.push_back(s);
        } else if (ev == "press" && !shots.empty() && shots.back().tapAfter < 0) {
            RecordedShot& s = shots.back();
            s.tapAfter = t - s.at;
            words >> s.tapPos.x >> s.tapPos.y;
            s.tapHold = -1;
        } else if (ev == "release" && !shots.empty() && shots.back().tapHold < 0) {
            RecordedShot& s = shots.back();
            s.tapHold = t - (s.at + s.tapAfter);
        }
    }
    return shots;
}

namespace {
/// Speed below which a ball on the flipper lies still enough to be kicked (world units a second).
constexpr float kFlipperRest = 0.05f;
} // namespace

std::optional<Vec2> tapCue(Game& g) {
    for (Bubble* b : g.findObjectsOfType<Bubble>())
        if (b->otherRb) return b->gameObject().position().xy();
    for (Flipper* f : g.findObjectsOfType<Flipper>()) {
        Rigidbody2D* paddle = f->flipper.get();
        if (!paddle) continue;
        for (GameObject* o : g.findAllWithTag(vocab::kPlayer))
            if (auto* pc = o->getComponent<PlayerController1New>();
                pc && pc->freeBallCheck && distance(o->position().xy(), paddle->position()) < 0.8f)
                // A person taps once the ball has come to lie on the flipper, not while it still bounces.
                if (auto* rb = o->getComponent<Rigidbody2D>(); !rb || rb->velocity().magnitude() < kFlipperRest)
                    return f->gameObject().position().xy();
    }
    return std::nullopt;
}

namespace {

/// Per solution shot, how long after its cue the tap came in the solution's own replay (negative: the
/// tap had no cue before it, and is timed from the shot).
using CueDelays = std::vector<double>;

bool playTrial(const Registry& registry, const std::string& assetsDir, const std::string& scene,
               const std::vector<RecordedShot>& solution, const HumanOptions& o, int trial,
               const CueDelays* cueDelays, CueDelays* cuesSeen, std::string* played = nullptr) {
    if (solution.empty()) return false;
    GameOptions go;
    go.assetsDir = assetsDir;
    go.assets = o.assets;
    Game g(registry, go);
    g.setErrorSink([](const std::string&) {});
    startGame(g, scene);
    Hand hand(o, trial);
    const FingerArea glass = levelScreen();
    InputScriptPlayer player{InputScript{}};

    int nextShot = 0;      // solution shot for the next new ball
    uint64_t lastBall = 0; // the ball last shot, to tell a ball given back from a new one
    int lastShot = 0;
    double readyAt = -1;  // when the waiting ball was first seen
    double busyUntil = 0; // a shot being played
    // A tap to make for a solution shot: after its cue when the solution's had one, else after the press.
    struct Tap {
        int shot = -1;
        double press = 0, late = 0, cue = -1;
    } tap;
    const long frames = static_cast<long>(o.maxSeconds / kFrame + 0.5);
    for (long i = 0; i < frames; ++i) {
        const double now = static_cast<double>(i) * kFrame;
        if (tap.shot >= 0) {
            const RecordedShot& s = solution[static_cast<size_t>(tap.shot)];
            if (tap.cue < 0 && now > tap.press + s.drag && tapCue(g).has_value()) {
                tap.cue = now;
                if (cuesSeen) (*cuesSeen)[static_cast<size_t>(tap.shot)] = now;
            }
            double delay = cueDelays ? (*cueDelays)[static_cast<size_t>(tap.shot)] : -1;
            double due = (tap.cue >= 0 && delay >= 0 ? tap.cue + delay : tap.press + s.tapAfter) + tap.late;
            due = std::max(due, tap.press + s.drag + 2 * kFrame);
            if (now + kFrame + 1e-9 >= due) {
                // Aimed at the thing to tap where it is as the tap comes (the press lands in the next frame).
                Vec2 at = hand.scatter(tapTarget(g).value_or(s.tapPos));
                double press = std::max(due, now);
                std::string lines = tapLines(press, at, std::max(s.tapHold, kFrame));
                if (played) *played += lines;
                player.add(InputScript::parse(lines));
                busyUntil = std::max(busyUntil, press + s.tapHold + 2 * kFrame);
                tap.shot = -1;
            }
        }
        player.apply(g, now);
        g.frame(static_cast<float>(kFrame));
        if (g.log().contains("YouWin!")) return true;
        if (g.log().contains("GameOver")) return false;

        const double t = now + kFrame;
        if (t < busyUntil) continue;
        GameObject* ball = waitingBall(g);
        if (!ball) {
            readyAt = -1;
            continue;
        }
        if (readyAt < 0) readyAt = t;
        const bool again = ball->id() == lastBall;
        const int k = again ? lastShot : std::min(nextShot, static_cast<int>(solution.size()) - 1);
        const RecordedShot& s = solution[static_cast<size_t>(k)];
        double press = std::max(again || nextShot >= static_cast<int>(solution.size()) ? 0.0 : s.at,
                                readyAt + kReadyPause);
        press = std::max(press, t) + hand.late(o.maxLate);
        Vec2 from = ball->position().xy();
        if (distance(from, s.from) < 0.05f) from = s.from; // the rig's rest, as recorded
        // The finger aims at where the solution's pull ends, and stays on the glass.
        Vec2 by = hand.scatter(s.pull);
        Vec2 end = from + by;
        Vec2 kept{std::clamp(end.x, glass.left, glass.right), std::clamp(end.y, glass.bottom, glass.top)};
        if (kept.x != end.x || kept.y != end.y) by = kept - from;
        std::string line = shotLine(press, from, by, s.drag);
        if (played) *played += line;
        player.add(InputScript::parse(line));
        busyUntil = press + s.drag + 3 * kFrame;
        // A pending tap belonged to the ball before; a new shot replaces it.
        tap = {};
        if (s.tapAfter >= 0) tap = {k, press, hand.late(o.maxTapLate), -1};
        if (!again) ++nextShot;
        lastBall = ball->id();
        lastShot = k;
        readyAt = -1;
    }
    return false;
}

/// How long after its cue each tap came when the solution is played without error.
CueDelays cueDelaysOf(const Registry& registry, const std::string& assetsDir, const std::string& scene,
                      const std::vector<RecordedShot>& solution, std::shared_ptr<AssetCache> assets) {
    HumanOptions exact;
    exact.assets = std::move(assets);
    exact.aimSigma = 0;
    exact.maxLate = 0;
    exact.maxTapLate = 0;
    CueDelays seen(solution.size(), -1), delays(solution.size(), -1);
    playTrial(registry, assetsDir, scene, solution, exact, 0, nullptr, &seen);
    for (size_t k = 0; k < solution.size(); ++k)
        if (seen[k] >= 0 && solution[k].tapAfter >= 0)
            delays[k] = std::max(0.0, solution[k].at + solution[k].tapAfter - seen[k]);
    return delays;
}

} // namespace

std::string playedWithoutError(const Registry& registry, const std::string& assetsDir,
                               const std::string& scene, const std::vector<RecordedShot>& solution,
                               bool* won) {
    HumanOptions exact;
    exact.aimSigma = 0;
    exact.maxLate = 0;
    exact.maxTapLate = 0;
    CueDelays delays = cueDelaysOf(registry, assetsDir, scene, solution, nullptr);
    std::string played;
    bool w = playTrial(registry, assetsDir, scene, solution, exact, 0, &delays, nullptr, &played);
    if (won) *won = w;
    return played;
}

bool humanTrialWins(const Registry& registry, const std::string& assetsDir, const std::string& scene,
                    const std::vector<RecordedShot>& solution, const HumanOptions& o, int trial) {
    CueDelays delays = cueDelaysOf(registry, assetsDir, scene, solution, o.assets);
    return playTrial(registry, assetsDir, scene, solution, o, trial, &delays, nullptr);
}

HumanReport playLikeAHuman(const Registry& registry, const std::string& assetsDir, const std::string& scene,
                           const std::vector<RecordedShot>& solution, const HumanOptions& o) {
    HumanReport r;
    r.trials = std::max(0, o.trials);
    std::vector<char> won(static_cast<size_t>(r.trials), 0);
    std::atomic<int> next{0};
    unsigned n =
        o.threads > 0 ? static_cast<unsigned>(o.threads) : std::max(1u, std::thread::hardware_concurrency());
    n = std::min<unsigned>(n, static_cast<unsigned>(std::max(1, r.trials)));
    const CueDelays delays = cueDelaysOf(registry, assetsDir, scene, solution, o.assets);
    std::vector<std::thread> pool;
    for (unsigned w = 0; w < n; ++w)
        pool.emplace_back([&] {
            for (int i; (i = next++) < r.trials;)
                won[static_cast<size_t>(i)] =
                    playTrial(registry, assetsDir, scene, solution, o, i, &delays, nullptr);
        });
    for (auto& th : pool)
        th.join();
    r.wins = static_cast<int>(std::count(won.begin(), won.end(), 1));
    return r;
}

} // namespace pf
