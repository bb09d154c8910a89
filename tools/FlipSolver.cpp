/*
 * Finds a way to pass a flip level by playing candidate input scripts on newly started games. The
 * obstacles are read once from a game of their own, together with the time from which fingers may
 * act. A candidate arrangement holds one entry per obstacle, in the same order; it is turned into
 * script text, played frame by frame and judged by whether the level was passed or how near the
 * ball came to the goal. The search samples arrangements, climbs from the nearest misses if no
 * sample passes, then simplifies the winners and prefers those that survive small shifts.
 */
#include "tools/FlipSolver.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <exception>
#include <mutex>
#include <random>
#include <thread>

#include <fmt/format.h>

#include "app/LevelPlay.h"
#include "app/Startup.h"
#include "core/Vocabulary.h"
#include "engine/Game.h"
#include "engine/InputScript.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "flip/CameraFollow.h"
#include "flip/ObstacleMove.h"
#include "flip/ObstacleRotate.h"
#include "flip/ObstacleScript.h"

namespace pf {

namespace {

const std::string kBallName = "Circle512X512";
constexpr double kFrame = 1.0 / 60.0;
constexpr double kHold = 0.45;      // past the 0.4 s a drag needs
constexpr double kDragFor = 0.24;   // the finger's way to the target, in eight moves
constexpr double kTapGap = 0.2;     // between the presses of a double tap
constexpr double kAfterDrag = 0.35; // a double tap right after a drag would pair with the drag's press

// A scene file wins over a scene name when both options are set. Errors the game reports go to an
// empty sink, so a trial shows its outcome only through the state of its game.
std::unique_ptr<Game> freshGame(const Registry& r, const FlipSolverOptions& o) {
    GameOptions go;
    go.assetsDir = o.assetsDir;
    auto g = std::make_unique<Game>(r, go);
    g->setErrorSink([](const std::string&) {});
    if (!o.sceneFile.empty())
        startGameFromFile(*g, o.sceneFile);
    else
        startGame(*g, o.scene);
    return g;
}

float round2(float v) {
    return std::round(v * 100.0f) / 100.0f;
}

std::string line(double t, const char* what, Vec2 p) {
    return fmt::format("{:.4f} {} {:.4f} {:.4f}\n", t, what, p.x, p.y);
}

struct Portal {
    Vec2 entry, exit;
};

/// Nearest the ball is to the goal now, going through a hat when that is shorter.
double goalDistance(Vec2 ball, Vec2 goal, const std::vector<Portal>& portals) {
    // The jump from entry to exit costs nothing. With the ball at (0, 0), the goal at (0, -6) and
    // a hat from (1, 0) to (1, -6), the result is 1 + 1 = 2 instead of 6. Routes through two hats
    // in a row are not considered.
    double d = distance(ball, goal);
    for (const Portal& p : portals)
        d = std::min<double>(d, distance(ball, p.entry) + distance(p.exit, goal));
    return d;
}

/// Runs f(0) .. f(n - 1) on a pool of threads; the first failure is passed on once all have stopped.
template <class F> void parallel(int threads, size_t n, F&& f) {
    unsigned count =
        threads > 0 ? static_cast<unsigned>(threads) : std::max(1u, std::thread::hardware_concurrency());
    // No more threads than jobs, but at least one, so an empty job list still works. The max above
    // covers hardware_concurrency returning 0 when the core count is unknown.
    count = std::min<unsigned>(count, static_cast<unsigned>(std::max<size_t>(n, 1)));
    std::atomic<size_t> next{0};
    std::mutex failed;
    std::exception_ptr first;
    std::vector<std::thread> pool;
    for (unsigned w = 0; w < count; ++w)
        pool.emplace_back([&] {
            // The atomic increment hands each index to one worker only, whichever is free first.
            for (size_t i; (i = next++) < n;) {
                try {
                    f(i);
                } catch (...) {
                    // An exception leaving a thread's function would end the program, so it is
                    // stored here. Setting next to n keeps the workers from taking further jobs,
                    // while those already running finish.
                    std::lock_guard<std::mutex> lock(failed);
                    if (!first) first = std::current_exception();
                    next = n;
                }
            }
        });
    for (auto& t : pool)
        t.join();
    if (first) std::rethrow_exception(first);
}

} // namespace

std::vector<FlipObstacle> flipObstacles(const Registry& r, const FlipSolverOptions& o, double& readyAt,
                                        Vec2& ball) {
    auto g = freshGame(r, o);
    int frames = 0;
    // Waits at most 600 frames, ten seconds of play, for the camera to allow movement. A scene
    // without a CameraFollow ends the wait after its first frame.
    for (; frames < 600; ++frames) {
        g->input().beginFrame();
        g->frame(static_cast<float>(kFrame));
        auto* cam = g->findObjectOfType<CameraFollow>();
        if (!cam || cam->canMove) break;
    }
    // A little more, for the ball to settle in its hands.
    for (int i = 0; i < 12; ++i, ++frames) {
        g->input().beginFrame();
        g->frame(static_cast<float>(kFrame));
    }
    // Rounded up to a tenth of a second, so that fingers never start before the counted frames are
    // over: 112 frames are 1.867 s and give 1.9.
    readyAt = std::ceil(frames * kFrame * 10) / 10;
    // Without a ball of that name the caller's value stays as it was.
    if (GameObject* b = g->find(kBallName)) ball = b->position().xy();
    std::vector<FlipObstacle> out;
    auto pressPoint = [](GameObject& go) {
        // The centre of the collider's bounds can lie away from the object's own position, and the
        // finger has to land on the collider. The position is the fallback when no box collider is
        // in the physics world.
        if (auto* c = go.getComponent<BoxCollider2D>(); c && c->inWorld()) {
            auto [lo, hi] = c->bounds();
            return (lo + hi) * 0.5f;
        }
        return go.position().xy();
    };
    g->forEachObject(
        [&](GameObject& go) {
            FlipObstacle ob;
            ob.name = go.name();
            ob.pos = go.position().xy();
            // The order of these tests decides the kind: an object with an ObstacleMove counts as
            // Move even if it also carries one of the other two components.
            if (auto* m = go.getComponent<ObstacleMove>()) {
                ob.kind = FlipObstacle::Kind::Move;
                ob.box = {m->xMin, m->xMax, m->yMin, m->yMax};
                ob.pressAt = ob.pos;
            } else if (auto* s = go.getComponent<ObstacleScript>()) {
                ob.kind = FlipObstacle::Kind::Both;
                ob.box = {s->xMin, s->xMax, s->yMin, s->yMax};
                ob.pressAt = ob.pos;
            } else if (go.getComponent<ObstacleRotate>()) {
                ob.kind = FlipObstacle::Kind::Turn;
                // An obstacle that only turns gets a box shrunk to its own position.
                ob.box = {ob.pos.x, ob.pos.x, ob.pos.y, ob.pos.y};
                ob.pressAt = pressPoint(go);
            } else {
                return;
            }
            out.push_back(ob);
        },
        false);
    return out;
}

std::string flipScript(const std::vector<FlipObstacle>& obstacles, const FlipArrangement& a, double readyAt,
                       Vec2 ball) {
    // The gestures are laid one after another on the clock t, for each obstacle the drag first and
    // then the double tap. The arrangement needs an entry for each obstacle. The press on the ball
    // has to stay the last one, because tapTime finds it by that.
    std::string s;
    double t = readyAt;
    for (size_t i = 0; i < obstacles.size(); ++i) {
        const FlipObstacle& ob = obstacles[i];
        Vec2 at = ob.pressAt;
        // Half of the 0.01 step that round2 leaves, so an obstacle that was not really moved gets
        // no drag. The solver counts manipulations with the same limit.
        if (ob.moves() && distance(a.pos[i], ob.pos) > 0.005f) {
            // The finger keeps its offset from the obstacle's position, so the obstacle itself
            // ends at a.pos[i] and not the point that was pressed.
            Vec2 grab = ob.pressAt - ob.pos;
            Vec2 to = a.pos[i] + grab;
            s += line(t, "press", at);
            double from = t + kHold;
            // Eight moves share seven gaps, so the first comes right after the hold and the last
            // reaches the target at from + kDragFor. A press at 2.00 gives moves from 2.45 to
            // 2.69, a release at 2.7233 and the next gesture at 3.04.
            for (int k = 1; k <= 8; ++k)
                s += line(from + kDragFor * (k - 1) / 7.0, "move",
                          at + (to - at) * (static_cast<float>(k) / 8.0f));
            double end = from + kDragFor;
            s += fmt::format("{:.4f} release\n", end + 2 * kFrame);
            t = end + kAfterDrag;
            // A double tap after the drag has to hit the obstacle at its new place.
            at = to;
        }
        if (ob.turns() && a.turned[i]) {
            s += line(t, "press", at);
            s += fmt::format("{:.4f} release\n", t + 2 * kFrame);
            s += line(t + kTapGap, "press", at);
            s += fmt::format("{:.4f} release\n", t + kTapGap + 2 * kFrame);
            // The next gesture starts 0.25 s after the second press: presses at 3.04 and 3.24 put
            // it at 3.49.
            t += kTapGap + 0.25;
        }
    }
    s += line(t, "press", ball);
    s += fmt::format("{:.4f} release\n", t + 2 * kFrame);
    return s;
}

namespace {

/// When the tap on the ball comes in a script made by flipScript: its last press.
double tapTime(const InputScript& script) {
    // A script without a press gives 0, so the ball is then judged from the first frame.
    double t = 0;
    for (const InputEvent& e : script.events())
        if (e.kind == InputEvent::Kind::Press) t = e.time;
    return t;
}

} // namespace

FlipTrial playFlipScript(const Registry& r, const FlipSolverOptions& o, const std::string& text,
                         double until) {
    auto g = freshGame(r, o);
    InputScript script = InputScript::parse(text, "candidate");
    double tapAt = tapTime(script);
    InputScriptPlayer player(script);
    // Read before play starts, so the key looked up in the settings stays the same if the active
    // scene changes.
    const std::string scene = g->activeSceneName();
    Vec2 goal{};
    // The point is 0.1 below the goal's origin in the goal's own space, so it follows the goal's
    // rotation.
    if (GameObject* go = g->findWithTag(vocab::kGoal)) goal = go->transformPoint({0, -0.1f, 0}).xy();
    std::vector<Portal> portals;
    for (GameObject* hat : g->findAllWithTag(vocab::kHat)) {
        GameObject* holder = hat->parent();
        // The pair is matched by what follows the first nine characters of the holder's name: nine
        // characters and then " B" lead to "Red hat B". Shorter names are skipped, as substr would
        // throw on them. Positions are read once, before the first frame.
        if (!holder || holder->name().size() < 9) continue;
        if (GameObject* exit = g->find("Red hat" + holder->name().substr(9)))
            portals.push_back({hat->position().xy(), exit->position().xy()});
    }
    FlipTrial t;
    uint64_t ballId = 0;
    int still = 0;
    long frames = static_cast<long>(until * 60.0 + 0.5);
    for (long i = 0; i < frames; ++i) {
        double now = static_cast<double>(i) * kFrame;
        player.apply(*g, now);
        g->frame(static_cast<float>(kFrame));
        t.seconds = now + kFrame;
        // A pass is recognised by the value 1 stored in the settings under the scene's name, and
        // is tested before the ball is looked at, so a ball that vanishes on winning is not
        // counted as lost.
        if (g->settings().getInt(scene) == 1) {
            t.passed = true;
            t.closest = 0;
            break;
        }
        if (now < tapAt) continue;
        GameObject* b = g->find(kBallName);
        // The first ball seen after the tap is remembered by id. A new ball of the same name then
        // means that the tapped one is gone.
        if (!ballId && b) ballId = b->id();
        if (!b || b->id() != ballId || b->pendingDestroy()) {
            t.lost = true;
            break;
        }
        t.closest = std::min(t.closest, goalDistance(b->position().xy(), goal, portals));
        auto* rb = b->getComponent<Rigidbody2D>();
        // Counts consecutive slow frames, beginning one second after the tap; a single faster
        // frame sets it back to 0. The earliest stop is thus about two seconds after the tap.
        still = rb && rb->velocity().magnitude() < 0.02f && now > tapAt + 1 ? still + 1 : 0;
        if (still > 60) break; // resting somewhere: it will not get there by itself
    }
    return t;
}

FlipSolution solveFlipLevel(const Registry& r, const FlipSolverOptions& o) {
    FlipSolution sol;
    double readyAt = 0;
    Vec2 ball{};
    std::vector<FlipObstacle> obs = flipObstacles(r, o, readyAt, ball);
    auto say = [&](const std::string& s) {
        if (o.progress) o.progress(s);
    };
    FlipArrangement initial;
    for (auto& ob : obs) {
        initial.pos.push_back(ob.pos);
        initial.turned.push_back(false);
    }
    auto scriptOf = [&](const FlipArrangement& a) { return flipScript(obs, a, readyAt, ball); };
    auto until = [&](const std::string& s) { return tapTime(InputScript::parse(s, "candidate")) + o.watch; };
    auto evaluate = [&](const std::vector<FlipArrangement>& list) {
        std::vector<FlipTrial> out(list.size());
        // Each job writes only its own element of a list sized beforehand, so results keep the
        // order of the input. The count of tries is raised after the threads have joined.
        parallel(o.threads, list.size(), [&](size_t i) {
            std::string s = scriptOf(list[i]);
            out[i] = playFlipScript(r, o, s, until(s));
        });
        sol.tried += static_cast<int>(list.size());
        return out;
    };
    // An obstacle that is both dragged and turned counts twice.
    auto manipulations = [&](const FlipArrangement& a) {
        int n = 0;
        for (size_t i = 0; i < obs.size(); ++i)
            n +=
                (obs[i].moves() && distance(a.pos[i], obs[i].pos) > 0.005f) + (obs[i].turns() && a.turned[i]);
        return n;
    };

    sol.idlePasses = evaluate({initial})[0].passed;
    say(fmt::format("{} obstacle(s), fingers from {:.1f} s; the ball alone {}", obs.size(), readyAt,
                    sol.idlePasses ? "passes" : "does not pass"));
    // With no obstacles there is nothing to search, and found stays false even when the ball alone
    // passes.
    if (obs.empty() || (o.stopEarly && sol.idlePasses)) return sol;

    std::mt19937_64 rng(o.seed);
    auto uniform = [&](float a, float b) {
        return a == b ? a : std::uniform_real_distribution<float>(a, b)(rng);
    };
    auto randomArrangement = [&] {
        FlipArrangement a = initial;
        for (size_t i = 0; i < obs.size(); ++i) {
            if (obs[i].moves())
                a.pos[i] = {round2(uniform(obs[i].box.xMin, obs[i].box.xMax)),
                            round2(uniform(obs[i].box.yMin, obs[i].box.yMax))};
            if (obs[i].turns()) a.turned[i] = std::bernoulli_distribution(0.5)(rng);
        }
        return a;
    };
    std::vector<FlipArrangement> samples;
    bool turnsOnly =
        std::all_of(obs.begin(), obs.end(), [](auto& ob) { return ob.kind == FlipObstacle::Kind::Turn; });
    if (turnsOnly && obs.size() <= 8) {
        // Few enough ways to try every one.
        for (unsigned bits = 1; bits < (1u << obs.size()); ++bits) {
            FlipArrangement a = initial;
            for (size_t i = 0; i < obs.size(); ++i)
                a.turned[i] = (bits >> i) & 1u;
            samples.push_back(a);
        }
    } else {
        for (int i = 0; i < o.samples; ++i)
            samples.push_back(randomArrangement());
    }
    std::vector<FlipTrial> trials = evaluate(samples);
    std::vector<FlipArrangement> passing;
    for (size_t i = 0; i < samples.size(); ++i)
        if (trials[i].passed) passing.push_back(samples[i]);
    sol.passRate =
        samples.empty() ? 0 : static_cast<double>(passing.size()) / static_cast<double>(samples.size());
    say(fmt::format("{} of {} random arrangements pass", passing.size(), samples.size()));
    if (o.stopEarly && (sol.passRate < o.wantRateFrom || sol.passRate > o.wantRateTo)) return sol;

    if (passing.empty()) {
        // Search around the arrangements that brought the ball nearest the goal.
        std::vector<size_t> order(samples.size());
        for (size_t i = 0; i < order.size(); ++i)
            order[i] = i;
        // Sorts indexes rather than samples, so that trials and samples still match.
        std::sort(order.begin(), order.end(),
                  [&](size_t a, size_t b) { return trials[a].closest < trials[b].closest; });
        size_t climbs = std::min<size_t>(order.size(), static_cast<size_t>(o.climbs));
        std::vector<FlipArrangement> found(climbs);
        std::vector<bool> ok(climbs, false);
        std::vector<uint64_t> seeds(climbs);
        // Drawn here in order, before the threads start, so each climb's random numbers do not
        // depend on which thread runs it or when.
        for (auto& s : seeds)
            s = rng();
        std::atomic<int> steps{0};
        parallel(o.threads, climbs, [&](size_t c) {
            std::mt19937_64 local(seeds[c]);
            FlipArrangement cur = samples[order[c]];
            double best = trials[order[c]].closest;
            for (int k = 0; k < o.climbSteps && !ok[c]; ++k) {
                FlipArrangement next = cur;
                size_t i = std::uniform_int_distribution<size_t>(0, obs.size() - 1)(local);
                // Steps get finer as the climb goes on: with 60 steps the factor is 1 at first,
                // 0.6 at step 30 and about 0.21 at the last. For a box 2 wide the spread goes from
                // 0.5 to 0.3 by the middle.
                float shrink = 1.0f - 0.8f * static_cast<float>(k) / static_cast<float>(o.climbSteps);
                // An obstacle that can do both is turned in a quarter of its tries and moved in
                // the rest; one that only turns is turned each time.
                bool turn = obs[i].turns() && (!obs[i].moves() || std::bernoulli_distribution(0.25)(local));
                if (turn) {
                    next.turned[i] = !next.turned[i];
                } else if (obs[i].moves()) {
                    const FlipBox& b = obs[i].box;
                    // A box narrower than 0.2 is treated as 0.2 wide for the spread, and the clamp
                    // below limits the result to the box.
                    std::normal_distribution<float> nx(0, 0.25f * shrink * std::max(0.2f, b.xMax - b.xMin));
                    std::normal_distribution<float> ny(0, 0.25f * shrink * std::max(0.2f, b.yMax - b.yMin));
                    next.pos[i] = {round2(std::clamp(next.pos[i].x + nx(local), b.xMin, b.xMax)),
                                   round2(std::clamp(next.pos[i].y + ny(local), b.yMin, b.yMax))};
                }
                std::string s = scriptOf(next);
                FlipTrial t = playFlipScript(r, o, s, until(s));
                ++steps;
                if (t.passed) {
                    found[c] = next;
                    ok[c] = true;
                } else if (t.closest <= best) {
                    best = t.closest;
                    cur = next;
                }
            }
        });
        sol.tried += steps;
        for (size_t c = 0; c < climbs; ++c)
            if (ok[c]) passing.push_back(found[c]);
        say(fmt::format("{} of {} searches found a way", passing.size(), climbs));
    }
    if (passing.empty()) return sol;

    // Fewest manipulations first, then the arrangement whose near neighbours pass too.
    std::sort(passing.begin(), passing.end(),
              [&](auto& a, auto& b) { return manipulations(a) < manipulations(b); });
    // Simplifying and testing neighbours costs many more plays, so at most six arrangements go on.
    passing.resize(std::min<size_t>(passing.size(), 6));
    int bestSupport = -1;
    for (FlipArrangement cand : passing) {
        for (size_t i = 0; i < obs.size(); ++i) {
            // Part 0 tries to undo the drag and part 1 the turn. A change that still passes is
            // kept in cand, so later attempts build on it and needless gestures drop out.
            for (int part = 0; part < 2; ++part) {
                FlipArrangement fewer = cand;
                if (part == 0 && obs[i].moves() && distance(cand.pos[i], obs[i].pos) > 0.005f)
                    fewer.pos[i] = obs[i].pos;
                else if (part == 1 && obs[i].turns() && cand.turned[i])
                    fewer.turned[i] = false;
                else
                    continue;
                if (evaluate({fewer})[0].passed) cand = fewer;
            }
        }
        std::vector<FlipArrangement> around;
        // All dragged obstacles shift together by 0.05 in one direction. If only turns are used,
        // the four copies equal the candidate itself.
        for (Vec2 d : {Vec2{0.05f, 0}, Vec2{-0.05f, 0}, Vec2{0, 0.05f}, Vec2{0, -0.05f}}) {
            FlipArrangement n = cand;
            for (size_t i = 0; i < obs.size(); ++i)
                if (obs[i].moves() && distance(cand.pos[i], obs[i].pos) > 0.005f) {
                    const FlipBox& b = obs[i].box;
                    n.pos[i] = {round2(std::clamp(cand.pos[i].x + d.x, b.xMin, b.xMax)),
                                round2(std::clamp(cand.pos[i].y + d.y, b.yMin, b.yMax))};
                }
            around.push_back(n);
        }
        int support = 0;
        for (const FlipTrial& t : evaluate(around))
            support += t.passed;
        int m = manipulations(cand);
        // More passing neighbours win, and a tie goes to fewer manipulations: 3 neighbours with 1
        // manipulation replace 3 with 2, but 2 with 1 do not. Starting at -1 lets the first
        // candidate through.
        if (support < bestSupport || (support == bestSupport && m >= sol.manipulations)) continue;
        std::string s = scriptOf(cand);
        // Plays the exact script that will be returned, which also gives the time of passing.
        FlipTrial check = playFlipScript(r, o, s, until(s));
        if (!check.passed) continue;
        bestSupport = support;
        sol.found = true;
        sol.script = s;
        sol.manipulations = m;
        sol.support = support;
        sol.seconds = check.seconds;
        // Four is the highest support possible, so the remaining candidates are not examined.
        if (bestSupport == 4) break;
    }
    if (sol.found)
        say(fmt::format("solution: {} manipulation(s), {} of 4 neighbours pass, passed at {:.2f} s",
                        sol.manipulations, sol.support, sol.seconds));
    return sol;
}

} // namespace pf
