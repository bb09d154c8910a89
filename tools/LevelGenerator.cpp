/*
 * Draws numbered slingshot levels, writes them to disk and looks for one per level that the solver
 * can win. For each level a layout becomes a scene file, the solver plays that file, and the
 * script it finds is replayed in new games; a failure at either step leads to the next attempt's
 * layout. The steps share their data through the files, since solver and replay both load the
 * scene by name, so the scene has to be written first. Each scene write follows a check of the
 * file's first object, which is what keeps hand-made levels in place.
 */
#include "tools/LevelGenerator.h"

#include <filesystem>
#include <fstream>
#include <sstream>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "app/LevelPlay.h"
#include "app/Startup.h"
#include "engine/Game.h"
#include "engine/InputScript.h"
#include "engine/SceneLoader.h"
#include "tools/LevelLayout.h"
#include "tools/LevelSolver.h"

namespace pf {

namespace fs = std::filesystem;

namespace {

// Limits in seconds for the two checks of levelChecksOut: a solution that has not won within the
// first fails, and so does a level that wins itself within the second.
constexpr double kReplaySeconds = 60;
constexpr double kIdleSeconds = 20;

void writeFile(const fs::path& path, const std::string& text) {
    // Binary mode keeps the newlines as they are in the text on every platform.
    std::ofstream f(path, std::ios::binary | std::ios::trunc);
    f << text;
    if (!f) throw std::runtime_error("cannot write " + path.string());
}

// Starts a new game on the scene; its error messages go to an empty sink, so they do not mix with
// the progress report.
std::unique_ptr<Game> levelGame(const Registry& r, const std::string& assetsDir, const std::string& scene) {
    GameOptions o;
    o.assetsDir = assetsDir;
    auto g = std::make_unique<Game>(r, o);
    g->setErrorSink([](const std::string&) {});
    startGame(*g, scene);
    return g;
}

} // namespace

bool mayOverwrite(const std::string& scenePath) {
    if (!fs::exists(scenePath)) return true;
    std::ifstream f(scenePath);
    // With exceptions turned off, broken JSON comes back as a discarded value. Such a file, or one
    // with an empty object list, counts as somebody's own work and is kept.
    auto j = nlohmann::json::parse(f, nullptr, false);
    if (j.is_discarded() || !j.is_object() || !j.contains("objects") || !j["objects"].is_array() || j["objects"].empty())
        return false;
    const auto& first = j["objects"][0];
    return first.is_object() && first.value("name", "") == kGeneratedMarker;
}

// `why` is written only when the answer is false, so the caller's text stays otherwise.
bool levelChecksOut(const Registry& r, const std::string& assetsDir, const std::string& scene,
                    const std::string& script, std::string& why) {
    {
        auto g = levelGame(r, assetsDir, scene);
        LevelOutcome out = playLevel(*g, InputScript::parse(script, scene + ".txt"), kReplaySeconds);
        if (!out.won) {
            why = fmt::format("the solution leaves {} pins on replay", out.pinsLeft);
            return false;
        }
    }
    // The idle check needs a game of its own, because the first one has already been played.
    auto g = levelGame(r, assetsDir, scene);
    if (playLevel(*g, InputScript{}, kIdleSeconds).won) {
        why = "the level is won by doing nothing";
        return false;
    }
    return true;
}

std::vector<GeneratedLevel> generateLevels(const Registry& r, const GeneratorOptions& o) {
    std::vector<GeneratedLevel> results;
    auto say = [&](const std::string& s) {
        if (o.progress) o.progress(s);
    };
    // Read directly: the game's own reader refuses a list whose scenes are not all written yet.
    std::vector<std::string> buildList;
    {
        std::ifstream f(fs::path(o.assetsDir) / "build.json");
        // A missing or malformed file also ends in the error below, as the parser returns a
        // discarded value instead of throwing.
        auto j = nlohmann::json::parse(f, nullptr, false);
        if (j.is_discarded() || !j.contains("scenes")) throw std::runtime_error("cannot read assets/build.json");
        buildList = j["scenes"].get<std::vector<std::string>>();
    }
    for (int level = o.from; level <= o.to; ++level) {
        GeneratedLevel result;
        result.level = level;
        const std::string scene = std::to_string(level);
        const fs::path scenePath = fs::path(o.assetsDir) / "scenes" / (scene + ".json");
        const fs::path solutionPath = fs::path(o.assetsDir) / "solutions" / (scene + ".txt");
        auto at = std::find(buildList.begin(), buildList.end(), scene);
        // This stops the whole run, but levels handled before it keep their files.
        if (at == buildList.end())
            throw std::runtime_error(fmt::format("level {} is not in assets/build.json", scene));
        if (!mayOverwrite(scenePath.string())) {
            result.skipped = true;
            say(fmt::format("level {}: written by hand, left alone", scene));
            results.push_back(result);
            continue;
        }
        if (o.layoutOnly) {
            LevelLayout layout = makeLayout(level, 0);
            writeFile(scenePath, sceneJson(layout));
            // An earlier solution belongs to the layout just replaced; removing a file that is not
            // there is no error.
            fs::remove(solutionPath);
            say(fmt::format("level {}: {} written, not solved", scene, layout.kind));
            results.push_back(result);
            continue;
        }
        for (int attempt = 0; attempt < o.attempts && !result.solved; ++attempt) {
            LevelLayout layout = makeLayout(level, attempt);
            // Asked again before every write: someone may have put a level of their own there meanwhile.
            if (!mayOverwrite(scenePath.string())) {
                result.skipped = true;
                break;
            }
            writeFile(scenePath, sceneJson(layout));
            SolverOptions so;
            so.assetsDir = o.assetsDir;
            so.scene = scene;
            so.maxShots = o.maxShots;
            so.threads = o.threads;
            so.allowPull = pullEndsOnScreen; // a player's finger stays on the screen
            Solution sol = solveLevel(r, so);
            std::string why = "no winning shots found";
            // The replay runs only when the solver found something, so `why` keeps its first text
            // when it did not and gets the failed check's reason otherwise.
            if (sol.found && levelChecksOut(r, o.assetsDir, scene, sol.script, why)) {
                writeFile(solutionPath, fmt::format("# Wins level {} in {} shot(s); found by pinfall-solve.\n{}",
                                                    scene, sol.shots, sol.script));
                // Ends the attempt loop. `attempt` counts from 0 while the message counts from 1,
                // so a win with attempt 2 reads "at attempt 3".
                result.solved = true;
                result.attempt = attempt;
                result.shots = sol.shots;
                result.kind = layout.kind;
                say(fmt::format("level {}: {} ({} pins{}), won in {} shot(s){}", scene, layout.kind,
                                layout.pins.size() + layout.hangingPins.size(),
                                layout.hangingPins.empty() ? "" : ", some hanging", sol.shots,
                                attempt ? fmt::format(" at attempt {}", attempt + 1) : ""));
            } else {
                say(fmt::format("level {}: {} layout dropped: {}", scene, layout.kind, why));
            }
        }
        // A scene that changed hands during the attempts keeps its solution file too; only the
        // unsolved case removes it.
        if (result.skipped) {
            say(fmt::format("level {}: written by hand meanwhile, left alone", scene));
        } else if (!result.solved) {
            // No stale solution may stay next to a scene it does not win.
            fs::remove(solutionPath);
            say(fmt::format("level {}: no winnable layout in {} attempts", scene, o.attempts));
        }
        results.push_back(result);
    }
    return results;
}

} // namespace pf
