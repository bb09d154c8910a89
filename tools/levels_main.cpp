// pinfall-levels: measures the slingshot levels (one-shot win share, robustness, simulated players,
// blind pulls, shapes) and writes the level table.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include <CLI/CLI.hpp>

#include "app/GameBehaviours.h"
#include "engine/AssetCache.h"
#include "engine/Registry.h"
#include "tools/HumanPlay.h"
#include "tools/LevelMeasure.h"
#include "tools/LevelReport.h"
#include "tools/LevelShape.h"
#include "tools/LevelSolver.h"

// Offers five ways to measure or replay levels, each a subcommand that fills shared options: the
// share of winning pulls, a single pull, a table over many levels, a check of one solution, and
// rewriting the header of stored solutions. After parsing, one function sets up the registry and
// the asset cache and runs the chosen job, its return value being the exit code. Exceptions from
// any job are caught around that function and give exit code 2.
int main(int argc, char** argv) {
    CLI::App app{"Measures the slingshot levels."};
    app.require_subcommand(1);
    pf::MeasureOptions o;
    o.assetsDir = PINFALL_DEFAULT_ASSETS;
    app.add_option("--assets", o.assetsDir, "the assets folder");
    app.add_option("--threads", o.threads, "worker threads (default: one per core)");
    std::string scene;
    auto* share = app.add_subcommand("share", "the share of on-screen pulls that win a level in one shot");
    share->add_option("--scene", scene, "the level's scene name")->required();
    share->add_option("--grid", o.grid, "distance between pull end points, world units");
    share->add_option("--settle", o.settle, "seconds the next ball waits before a shot counts as lost");
    auto* tryPull = app.add_subcommand("try", "whether one pull wins a level in one shot");
    std::vector<float> pull;
    tryPull->add_option("--scene", scene, "the level's scene name")->required();
    tryPull->add_option("--pull", pull, "the pull, x y")->expected(2)->required();
    auto* stamp = app.add_subcommand(
        "stamp",
        "replays the stored solutions and writes the shots and stars they earn into their first line");
    int from = 1, to = 255;
    stamp->add_option("--from", from, "first level");
    stamp->add_option("--to", to, "last level");
    auto* report = app.add_subcommand(
        "report", "measures the levels, prints their figures and sums, and saves the table");
    pf::ReportOptions ro;
    std::string out;
    // Kept apart from o.grid because both subcommands have a --grid with a default of its own; it
    // is copied over only when the report runs.
    double reportGrid = 0.05; // the grid the level list's bands are set on
    report->add_option("--from", ro.from, "first level");
    report->add_option("--to", ro.to, "last level (the slingshot levels end at 255)");
    report->add_option("--grid", reportGrid, "distance between pull end points, world units");
    report->add_option("--jitter", ro.jitterSamples, "replays of the solution per error size");
    report->add_option("--human", ro.humanTrials, "simulated people per level");
    report->add_option(
        "--out", out, "the table to write (docs/level-table.tsv); a part of the levels replaces their lines");
    auto* check = app.add_subcommand(
        "check", "replays a solution: its shots and stars, with 5 and 20 px of error, by simulated people");
    std::string solution;
    int samples = 40;
    check->add_option("--scene", scene, "the level's scene name")->required();
    check->add_option("--solution", solution, "the solution (default: assets/solutions/SCENE.txt)");
    check->add_option("--samples", samples, "replays per error size, and simulated people");
    CLI11_PARSE(app, argc, argv);
    // A scene or file the command line names that cannot be loaded: a message, not an abort.
    auto run = [&]() -> int {
        // Set up before the jobs branch, as they all use this registry and, through the options,
        // this one asset cache.
        pf::Registry registry;
        pf::registerGameBehaviours(registry);
        o.assets = std::make_shared<pf::AssetCache>(registry, o.assetsDir);
        if (*report) {
            auto t0 = std::chrono::steady_clock::now();
            o.grid = reportGrid;
            pf::LevelTable old;
            // Without --out, or with a file that does not exist yet, there is nothing to merge and
            // the table holds just the measured levels.
            bool merge = !out.empty() && std::filesystem::exists(out);
            if (merge) {
                // Read before the measuring, because the old pulls feed into it and the file
                // itself is overwritten at the end.
                old = pf::readLevelTable(out);
                // The blind pulls are chosen over all levels; a part keeps them.
                if (ro.from > 1 || ro.to < 255) {
                    ro.fixedPull = old.fixedPull;
                    ro.recipe = old.recipe;
                }
            }
            // Progress goes to the error stream, so that redirected standard output holds only the
            // table and its summary.
            ro.progress = [](const std::string& line) { std::fprintf(stderr, "%s\n", line.c_str()); };
            pf::LevelTable t = pf::measureLevels(registry, o, ro);
            std::string table = pf::levelTableText(t);
            const double seconds =
                std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
            if (!out.empty()) {
                // A run over 1 to 255 replaces the whole table. A run over 10 to 20 takes those
                // rows from the new measurement and the others from the old file.
                if (merge && (ro.from > 1 || ro.to < 255)) {
                    for (const pf::LevelRow& r : old.rows)
                        if (!t.row(r.level)) t.rows.push_back(r);
                    // The old rows were appended behind the measured ones, so the order by level
                    // has to be restored.
                    std::sort(t.rows.begin(), t.rows.end(),
                              [](auto& a, auto& b) { return a.level < b.level; });
                    // The first text held only the measured rows, so it is made again from the
                    // merged ones.
                    table = pf::levelTableText(t);
                }
                // Binary mode keeps the line ends the same on every platform.
                std::ofstream f(out, std::ios::binary | std::ios::trunc);
                f << table;
            }
            std::printf("%s", table.c_str());
            std::printf("\n%s", pf::summarizeLevels(t).c_str());
            // This only words the message: with no positive --threads it shows the number of cores
            // the system reports.
            std::printf("measured in %.0f s on %d threads\n", seconds,
                        o.threads > 0 ? o.threads : static_cast<int>(std::thread::hardware_concurrency()));
            return 0;
        }
        if (*stamp) {
            int failed = 0;
            for (int level = from; level <= to; ++level) {
                const std::string name = std::to_string(level);
                const std::string path = o.assetsDir + "/solutions/" + name + ".txt";
                std::ifstream in(path);
                // Levels without a stored solution are passed over and do not count as failed.
                if (!in) continue;
                std::stringstream text;
                text << in.rdbuf();
                // The same path is opened for writing further down, so the reading side is closed
                // first.
                in.close();
                std::string body = text.str();
                // Asked before the first line is cut off below, while the text is still as it was
                // stored.
                std::string finder = pf::recordedFinder(body);
                if (finder.empty()) finder = "pinfall-solve";
                // The old header goes so that the new one takes its place instead of piling up
                // above it. Other first lines stay. If the text has no line break, npos + 1 wraps
                // round to 0 and nothing is cut.
                if (body.rfind("# Wins level ", 0) == 0) body.erase(0, body.find('\n') + 1);
                pf::Replay rep = pf::replaySolution(registry, o, name, body);
                // The replay comes before the file is opened with trunc, which empties it; a
                // solution that does not win therefore keeps its file unchanged.
                if (!rep.won) {
                    std::fprintf(stderr, "level %s: the stored solution does not win; left alone\n",
                                 name.c_str());
                    ++failed;
                    continue;
                }
                std::ofstream out(path, std::ios::binary | std::ios::trunc);
                out << pf::solutionHeader(name, rep.shots, rep.stars, "shot(s)", finder) << body;
            }
            return failed ? 1 : 0;
        }
        if (*check) {
            if (solution.empty()) solution = o.assetsDir + "/solutions/" + scene + ".txt";
            std::ifstream in(solution);
            if (!in) {
                std::fprintf(stderr, "error: cannot read %s\n", solution.c_str());
                return 2;
            }
            std::stringstream text;
            text << in.rdbuf();
            // The parsed shots serve the runs with added error, while the exact replay takes the
            // text itself.
            auto shots = pf::readShots(text.str(), solution);
            pf::Replay rep = pf::replaySolution(registry, o, scene, text.str());
            // The three shares are fractions and are multiplied by 100 for printing. Each is
            // worked out here, as an argument, so the line appears only after all the replays.
            std::printf(
                "level %s: %s in %d shot(s), %d stars; +-5 px %.0f%%, +-20 px %.0f%%, people %.0f%%\n",
                scene.c_str(), rep.won ? "won" : "not won", rep.shots, rep.stars,
                100 * pf::jitterRobustness(registry, o, scene, shots, 5, samples),
                100 * pf::jitterRobustness(registry, o, scene, shots, 20, samples),
                100 * pf::humanWinRate(registry, o, scene, shots, samples));
            // Only the exact replay decides the exit code; a solution that wins but is fragile
            // still gives 0.
            return rep.won ? 0 : 1;
        }
        if (*tryPull) {
            pf::LevelRig rig = pf::levelRig(registry, o, scene);
            // The option demands exactly two values, so both indexes exist. The list holds this
            // one pull, and a pull that does not win still ends with exit code 0.
            bool w = pf::pullsWin(registry, o, scene, rig, {pf::Vec2{pull[0], pull[1]}});
            std::printf("ball (%.3f, %.3f) camera (%.3f, %.3f) reach %.2f: %s\n", rig.from.x, rig.from.y,
                        rig.camera.x, rig.camera.y, rig.reach, w ? "wins" : "does not win");
        }
        if (*share) {
            auto t0 = std::chrono::steady_clock::now();
            pf::PullMap map;
            // The map is filled along the way with the result for each pull, which gives the total
            // printed and the search for the widest win.
            double p = pf::oneShotShare(registry, o, scene, &map);
            double s = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
            std::printf("level %s: %.2f%% of %zu pulls win in one shot (%.1f s)\n", scene.c_str(), 100 * p,
                        map.wins.size(), s);
            // With no such win to show, this line is simply left out.
            if (auto w = pf::widestWin(map))
                std::printf("widest: end (%.3f, %.3f) pull (%.3f, %.3f) clearance %.3f\n", w->end.x, w->end.y,
                            w->pull.x, w->pull.y, w->clearance);
        }
        return 0;
    };
    try {
        return run();
    } catch (const std::exception& e) {
        std::fprintf(stderr, "error: %s\n", e.what());
        return 2;
    }
}
