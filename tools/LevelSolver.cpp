#include "tools/LevelSolver.h"

#include <algorithm>
#include <atomic>
#include <cmath>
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

    // Runs every candidate pull as the next shot, in parallel; results in the order of `cands`.
    auto evaluate = [&](const std::vector<Shot>& before, double at, Vec2 origin, const std::vector<Vec2>& cands) {
        std::vector<Trial> results(cands.size());
        std::atomic<size_t> next{0};
        unsigned n = o.threads > 0 ? static_cast<unsigned>(o.threads) : std::max(1u, std::thread::hardware_concurrency());
        std::vector<std::thread> pool;
        for (unsigned w = 0; w < n; ++w)
            pool.emplace_back([&] {
                for (size_t i; (i = next++) < cands.size();) {
                    auto tried = before;
                    tried.push_back({at, origin, cands[i]});
                    results[i] = play(r, o, tried);
                    if (o.progress && o.verbose)
                        o.progress(fmt::format("  pull ({:.2f},{:.2f}): won {} pins {} t {:.2f}", cands[i].x, cands[i].y,
                                               results[i].outcome.won, results[i].outcome.pinsLeft, results[i].outcome.seconds));
                }
            });
        for (auto& th : pool) th.join();
        return results;
    };
    // A shot is good when it knocks many pins and its near neighbours do as well: a solution that
    // only just works breaks at the smallest change to the level.
    auto rank = [](const Trial& t) { return std::make_pair(t.outcome.won ? 1 : 0, -t.outcome.pinsLeft); };

    std::vector<Shot> shots;
    double readyAt = 1.2;
    for (int k = 0; k < o.maxShots; ++k) {
        std::vector<Trial> trials = evaluate(shots, readyAt, from, pulls);
        std::vector<size_t> order(pulls.size());
        for (size_t i = 0; i < order.size(); ++i) order[i] = i;
        std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) { return rank(trials[a]) > rank(trials[b]); });
        auto top = rank(trials[order[0]]);
        size_t bestIndex = order[0];
        int bestSupport = -1;
        for (size_t j = 0; j < std::min<size_t>(order.size(), 12) && rank(trials[order[j]]) == top; ++j) {
            Vec2 p = pulls[order[j]];
            float len = p.magnitude(), ang = std::atan2(-p.y, -p.x);
            std::vector<Vec2> around;
            for (auto [da, dl] : {std::pair{0.035f, 0.0f}, {-0.035f, 0.0f}, {0.0f, 0.08f}, {0.0f, -0.08f}})
                around.push_back({-std::cos(ang + da) * (len + dl), -std::sin(ang + da) * (len + dl)});
            int support = 0;
            for (const Trial& t : evaluate(shots, readyAt, from, around)) support += rank(t) >= top;
            if (support > bestSupport) {
                bestSupport = support;
                bestIndex = order[j];
            }
            if (support == 4) break;
        }
        const Trial& best = trials[bestIndex];
        shots.push_back({readyAt, from, pulls[bestIndex]});
        if (o.progress)
            o.progress(fmt::format("shot {}: pull ({:.2f}, {:.2f}) leaves {} pins{}, {} of 4 neighbours as good", k + 1,
                                   pulls[bestIndex].x, pulls[bestIndex].y, best.outcome.pinsLeft,
                                   best.outcome.won ? ", wins" : "", bestSupport));
        if (best.outcome.won) {
            sol.found = true;
            sol.script = scriptOf(shots);
            sol.shots = k + 1;
            sol.seconds = best.outcome.seconds;
            return sol;
        }
        if (best.outcome.lost || best.nextReady < 0) break;
        readyAt = best.nextReady;
        from = best.nextFrom;
    }
    return sol;
}

} // namespace pf
