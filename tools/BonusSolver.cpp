/*
 * Searches for an input script that wins a scene by playing candidates in full simulated games.
 * solveBonusScene first learns the kind of scene and where its first turn starts, then chooses the
 * turns one after another. For each turn, worker threads run play on every aim, replaying the
 * turns already chosen before it. The best trial fixes the turn and also supplies the time and
 * starting point of the next one. Chosen turns are never revisited, so the search is greedy and
 * relies on a script playing out the same way on each replay.
 */
#include "tools/BonusSolver.h"

#include <atomic>
#include <cmath>
#include <thread>

#include <fmt/format.h>

#include "app/Startup.h"
#include "core/GameManagerNew.h"
#include "core/Vocabulary.h"
#include "engine/Game.h"
#include "engine/InputScript.h"
#include "engine/physics/Rigidbody2D.h"
#include "launchers/PlayerController2.h"
#include "launchers/Trajectory.h"

namespace pf {

namespace {

constexpr double kFirstTurn = 1.5;
// Seconds, counted from the moment play starts watching for the next turn, not from the press.
constexpr double kTurnTimeout = 10;

struct Turn {
    double at = 0;
    Vec2 from{}; ///< throws: where the launcher is; kicks: where the ball waits
    Vec2 aim{};  ///< throws: the finger's offset from the launcher; kicks: angle (degrees), bulge (pixels)
};

std::string turnScript(SceneKind kind, const Turn& t) {
    if (kind == SceneKind::Throw) {
        Vec2 p = t.from + t.aim;
        return fmt::format("{:.4f} press {:.4f} {:.4f}\n{:.4f} release\n", t.at, p.x, p.y, t.at + 0.1);
    }
    // A two-unit swipe from the ball, bent off its line by the bulge at its middle (96 pixels a unit on
    // the 960-pixel screen).
    const float rad = t.aim.x * kDeg2Rad;
    // At 90 degrees, along is (0, 2) and left is (-1, 0). A bulge of 48 pixels is 0.5 units, so
    // the middle move (i = 6) lies 0.5 to the left and 1 up from the ball. The sine is practically
    // zero at i = 12, so the swipe ends on its straight line whatever the bulge.
    const Vec2 along{std::cos(rad) * 2, std::sin(rad) * 2}, left{-std::sin(rad), std::cos(rad)};
    std::string s = fmt::format("{:.4f} press {:.4f} {:.4f}\n", t.at, t.from.x, t.from.y);
    for (int i = 1; i <= 12; ++i) {
        float u = static_cast<float>(i) / 12;
        Vec2 p = t.from + along * u + left * (t.aim.y / 96 * std::sin(3.14159265f * u));
        s += fmt::format("{:.4f} move {:.4f} {:.4f}\n", t.at + i / 60.0, p.x, p.y);
    }
    return s + fmt::format("{:.4f} release\n", t.at + 13 / 60.0);
}

std::string scriptOf(SceneKind kind, const std::vector<Turn>& turns) {
    std::string s;
    for (const Turn& t : turns)
        s += turnScript(kind, t);
    return s;
}

// Each trial gets a game of its own, so threads share only the const registry and options. The
// empty sink drops error messages.
std::unique_ptr<Game> freshGame(const Registry& r, const SolverOptions& o) {
    GameOptions go;
    go.assetsDir = o.assetsDir;
    auto g = std::make_unique<Game>(r, go);
    g->setErrorSink([](const std::string&) {});
    startGame(*g, o.scene);
    return g;
}

/// Where the next turn starts from once the scene is ready for it: a fresh launcher, or the ball back
/// still on its spot.
std::optional<Vec2> readyFrom(SceneKind kind, Game& g, Vec2 spot) {
    if (kind == SceneKind::Throw) {
        auto* t = g.findObjectOfType<Trajectory>();
        if (t && t->started() && !t->isBallThrown && !t->ball) return t->gameObject().position().xy();
        return std::nullopt;
    }
    auto* pc = g.findObjectOfType<PlayerController2>();
    if (!pc) return std::nullopt;
    auto* rb = pc->gameObject().getComponent<Rigidbody2D>();
    if (distance(rb->position(), spot) < 1e-3f && rb->velocity() == Vec2{} && pc->direction == Vec2{})
        return spot;
    return std::nullopt;
}

// nextAt stays at -1 when the trial was won or lost, or when no further turn became ready in time.
struct Trial {
    bool won = false, lost = false;
    int left = 0;
    double seconds = 0;
    double nextAt = -1;
    Vec2 nextFrom{};
};

Trial play(SceneKind kind, const Registry& r, const SolverOptions& o, const std::vector<Turn>& turns,
           Vec2 spot) {
    auto g = freshGame(r, o);
    InputScriptPlayer player(InputScript::parse(scriptOf(kind, turns), "candidate"));
    // The longest input, a swipe, is released 13/60 s after its press, so half a second leaves it
    // finished before readiness is judged.
    const double dt = 1.0 / 60.0, watchFrom = turns.back().at + 0.5;
    Trial t;
    bool wasAway = false;
    for (long i = 0; i < static_cast<long>((watchFrom + kTurnTimeout) * 60); ++i) {
        player.apply(*g, static_cast<double>(i) * dt);
        g->frame(static_cast<float>(dt));
        t.seconds = static_cast<double>(i + 1) * dt;
        t.won = g->log().contains("YouWin!");
        t.lost = g->log().contains("GameOver");
        // Wins and losses count from the first frame on, but readiness is not looked at before
        // watchFrom.
        if (t.won || t.lost || t.seconds < watchFrom) {
            if (t.won || t.lost) break;
            continue;
        }
        auto* gm = g->findComponentWithTag<GameManagerNew>(vocab::kGameManager);
        // Without this, a launcher that is ready again would end the trial before the win reaches
        // the log.
        if (gm && gm->clearedToWin()) continue; // the win is on its way
        std::optional<Vec2> ready = readyFrom(kind, *g, spot);
        // A kick is over once the ball has been away from its spot and is back.
        if (kind == SceneKind::Kick && !ready) wasAway = true;
        // A ball that has not yet left its spot also looks ready, so a kick needs wasAway first. A
        // swipe that never moves the ball runs into the timeout.
        if (ready && (kind == SceneKind::Throw || wasAway)) {
            // Leaves about 18 frames of margin and puts the next press on a frame boundary.
            t.nextAt = std::ceil((t.seconds + 0.3) * 60) / 60;
            t.nextFrom = *ready;
            break;
        }
    }
    if (auto* gm = g->findComponentWithTag<GameManagerNew>(vocab::kGameManager)) t.left = gm->noOfPins;
    return t;
}

} // namespace

// One frame is run before the lookup. Slingshot is the answer when neither of the other two
// components is found.
SceneKind sceneKind(const Registry& r, const SolverOptions& o) {
    auto g = freshGame(r, o);
    g->input().beginFrame();
    g->frame(1 / 60.0f);
    if (g->findObjectOfType<Trajectory>()) return SceneKind::Throw;
    if (g->findObjectOfType<PlayerController2>()) return SceneKind::Kick;
    return SceneKind::Slingshot;
}

Solution solveBonusScene(const Registry& r, const SolverOptions& o) {
    Solution sol;
    const SceneKind kind = sceneKind(r, o);
    if (kind == SceneKind::Slingshot) return sol;
    Vec2 from{};
    {
        auto g = freshGame(r, o);
        for (int i = 0; i < 30; ++i) {
            g->input().beginFrame();
            g->frame(1 / 60.0f);
        }
        auto ready = readyFrom(kind, *g,
                               kind == SceneKind::Kick
                                   ? g->findObjectOfType<PlayerController2>()->gameObject().position().xy()
                                   : Vec2{});
        if (!ready) return sol;
        from = *ready;
    }
    // Stays fixed for the whole search, since every kick is over only when the ball is back here.
    const Vec2 spot = from;
    std::vector<Vec2> aims;
    if (kind == SceneKind::Throw) {
        // Offsets run from -0.5 to 2.5 across and 0 to 3 up in steps of 0.05, which makes 61 × 61
        // = 3721 full games per turn.
        for (int x = -10; x <= 50; ++x)
            for (int y = 0; y <= 60; ++y)
                aims.push_back({x * 0.05f, y * 0.05f});
    } else {
        for (int a = 30; a <= 150; a += 2)
            for (int b = -100; b <= 100; b += 10)
                aims.push_back({static_cast<float>(a), static_cast<float>(b)});
    }
    std::vector<Turn> turns;
    double at = kFirstTurn;
    for (int k = 0; k < o.maxShots; ++k) {
        std::vector<Trial> trials(aims.size());
        std::atomic<size_t> next{0};
        unsigned n = o.threads > 0 ? static_cast<unsigned>(o.threads)
                                   : std::max(1u, std::thread::hardware_concurrency());
        std::vector<std::thread> pool;
        for (unsigned w = 0; w < n; ++w)
            pool.emplace_back([&] {
                // The atomic counter hands out each index once, and a worker writes only to
                // trials[i], so the results need no lock.
                for (size_t i; (i = next++) < aims.size();) {
                    auto tried = turns;
                    tried.push_back({at, from, aims[i]});
                    trials[i] = play(kind, r, o, tried, spot);
                }
            });
        for (auto& th : pool)
            th.join();
        size_t best = 0;
        // A win ranks first, then not having lost, then fewer pins left: an undecided trial with 3
        // left beats one with 4, and also a lost one with 0. Ties keep the lowest index, so thread
        // timing does not affect the choice.
        auto rank = [](const Trial& t) { return std::make_tuple(t.won ? 1 : 0, t.lost ? 0 : 1, -t.left); };
        for (size_t i = 1; i < trials.size(); ++i)
            if (rank(trials[i]) > rank(trials[best])) best = i;
        turns.push_back({at, from, aims[best]});
        const Trial& t = trials[best];
        if (o.progress)
            o.progress(fmt::format("turn {}: ({:.2f}, {:.2f}) leaves {}{}", k + 1, aims[best].x, aims[best].y,
                                   t.left, t.won ? ", wins" : ""));
        if (t.won) {
            sol.found = true;
            sol.script = scriptOf(kind, turns);
            sol.shots = k + 1;
            sol.seconds = t.seconds;
            return sol;
        }
        // With no next turn to start from, the search ends and found stays false.
        if (t.lost || t.nextAt < 0) break;
        at = t.nextAt;
        from = t.nextFrom;
    }
    return sol;
}

} // namespace pf
