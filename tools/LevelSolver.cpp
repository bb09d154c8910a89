#include "tools/LevelSolver.h"

#include <atomic>
#include <cmath>
#include <mutex>
#include <thread>

#include <fmt/format.h>

#include "app/LevelPlay.h"
#include "app/Startup.h"
#include "core/GameManagerNew.h"
#include "core/PlayerController1New.h"
#include "core/Vocabulary.h"
#include "engine/Game.h"

namespace pf {

namespace {

struct Shot {
    double time;
    Vec2 from;
    Vec2 pull;
};

std::string scriptOf(const std::vector<Shot>& shots) {
    std::string s;
    for (auto& sh : shots)
        s += fmt::format("{:.4f} shot {:.4f} {:.4f} {:.4f} {:.4f} 0.3\n", sh.time, sh.from.x, sh.from.y, sh.pull.x, sh.pull.y);
    return s;
}

std::unique_ptr<Game> freshGame(const Registry& r, const SolverOptions& o) {
    GameOptions go;
    go.assetsDir = o.assetsDir;
    auto g = std::make_unique<Game>(r, go);
    g->setErrorSink([](const std::string&) {});
    startGame(*g, o.scene);
    return g;
}

/// The waiting ball: tagged "Player", with its slingshot behaviour, not yet shot.
GameObject* waitingBall(Game& g) {
    for (GameObject* o : g.findAllWithTag(vocab::kPlayer))
        if (auto* pc = o->getComponent<PlayerController1New>(); pc && pc->started() && !pc->freeBallCheck && o->layer() == 0)
            return o;
    return nullptr;
}

struct Trial {
    LevelOutcome outcome;
    double nextReady = -1; ///< when the next ball waits, if it does
    Vec2 nextFrom{};
};

/// Plays the shots; after the last one watches until the level ends or a fresh ball waits.
Trial play(const Registry& r, const SolverOptions& o, const std::vector<Shot>& shots) {
    auto g = freshGame(r, o);
    InputScript script = InputScript::parse(scriptOf(shots), "candidate");
    double until = (shots.empty() ? 0.0 : shots.back().time + 0.5) ;
    Trial t;
    t.outcome = playLevel(*g, script, until);
    if (t.outcome.won || t.outcome.lost) return t;
    uint64_t shotBall = 0;
    if (GameObject* b = g->findWithTag(vocab::kPlayer)) shotBall = b->id();
    const double dt = 1.0 / 60.0;
    InputScriptPlayer none(InputScript{});
    for (double s = 0; s < o.shotTimeout; s += dt) {
        none.apply(*g, 0);
        g->frame(static_cast<float>(dt));
        t.outcome.seconds += dt;
        t.outcome.won = g->log().contains("YouWin!");
        t.outcome.lost = g->log().contains("GameOver");
        if (t.outcome.won || t.outcome.lost) break;
        GameObject* b = waitingBall(*g);
        if (t.nextReady < 0 && b && b->id() != shotBall && b->getComponent<PlayerController1New>()->started()) {
            t.nextReady = t.outcome.seconds + 0.5;
            t.nextFrom = b->position().xy();
        }
        if (t.nextReady >= 0 && t.outcome.seconds >= t.nextReady + 0.1) break;
    }
    if (auto* gm = g->findComponentWithTag<GameManagerNew>(vocab::kGameManager)) {
        t.outcome.pinsLeft = gm->noOfPins;
        t.outcome.ballsLeft = gm->noOfBalls;
    }
    return t;
}

} // namespace

Solution solveLevel(const Registry& r, const SolverOptions& o) {
    Solution sol;
    // Where the first ball waits.
    Vec2 from{};
    {
        auto g = freshGame(r, o);
        for (int i = 0; i < 60; ++i) {
            g->input().beginFrame();
            g->frame(1 / 60.0f);
        }
        GameObject* b = waitingBall(*g);
        if (!b) return sol;
        from = b->position().xy();
    }
    std::vector<Vec2> pulls;
    for (int a = -10; a <= 85; a += 5)
        for (float len : {0.9f, 1.2f, 1.5f, 1.8f, 2.1f, 2.4f, 2.7f, 3.0f}) {
            float rad = static_cast<float>(a) * kDeg2Rad;
            pulls.push_back({-std::cos(rad) * len, -std::sin(rad) * len});
        }

    std::vector<Shot> shots;
    double readyAt = 1.2;
    for (int k = 0; k < o.maxShots; ++k) {
        struct Best {
            bool won = false;
            int pins = 1 << 30;
            double seconds = 1e9;
            Trial trial;
            Vec2 pull;
        } best;
        std::mutex m;
        std::atomic<size_t> next{0};
        unsigned n = o.threads > 0 ? static_cast<unsigned>(o.threads) : std::max(1u, std::thread::hardware_concurrency());
        std::vector<std::thread> pool;
        for (unsigned w = 0; w < n; ++w)
            pool.emplace_back([&] {
                for (size_t i; (i = next++) < pulls.size();) {
                    auto tried = shots;
                    tried.push_back({readyAt, from, pulls[i]});
                    Trial t = play(r, o, tried);
                    if (o.progress && o.verbose) o.progress(fmt::format("  pull ({:.2f},{:.2f}): won {} pins {} t {:.2f} next {:.2f}", pulls[i].x, pulls[i].y, t.outcome.won, t.outcome.pinsLeft, t.outcome.seconds, t.nextReady));
                    std::lock_guard lock(m);
                    bool better = t.outcome.won != best.won ? t.outcome.won
                                  : t.outcome.pinsLeft != best.pins ? t.outcome.pinsLeft < best.pins
                                  : t.outcome.seconds != best.seconds ? t.outcome.seconds < best.seconds
                                                                      : (pulls[i].x < best.pull.x);
                    if (better) best = {t.outcome.won, t.outcome.pinsLeft, t.outcome.seconds, t, pulls[i]};
                }
            });
        for (auto& th : pool) th.join();
        shots.push_back({readyAt, from, best.pull});
        if (o.progress)
            o.progress(fmt::format("shot {}: pull ({:.2f}, {:.2f}) leaves {} pins{}", k + 1, best.pull.x, best.pull.y,
                                   best.pins, best.won ? ", wins" : ""));
        if (best.won) {
            sol.found = true;
            sol.script = scriptOf(shots);
            sol.shots = k + 1;
            sol.seconds = best.seconds;
            return sol;
        }
        if (best.trial.outcome.lost || best.trial.nextReady < 0) break;
        readyAt = best.trial.nextReady;
        from = best.trial.nextFrom;
    }
    return sol;
}

} // namespace pf
