// A player who restarts a level gets the same level: a recorded solution plays out the same from a fresh
// start and after the HUD's restart button in a game that has been played.
#include <algorithm>
#include <filesystem>
#include <sstream>

#include <gtest/gtest.h>

#include "app/LevelPlay.h"
#include "app/Startup.h"
#include "core/GameManagerNew.h"
#include "core/Vocabulary.h"
#include "engine/physics/Rigidbody2D.h"
#include "tests/TestGame.h"

namespace pf::test {
namespace {

std::unique_ptr<Game> levelGame(const std::string& scene) {
    auto g = makeGame(1, gameAssets());
    g->setErrorSink([](const std::string&) {});
    startGame(*g, scene);
    return g;
}

/// What a run leaves behind, frame by frame: enough to tell two runs apart at the first difference.
struct Trace {
    std::vector<std::string> frames;
    bool won = false;
};

std::string snapshot(Game& g) {
    std::ostringstream s;
    s.precision(9);
    auto* gm = g.findComponentWithTag<GameManagerNew>(vocab::kGameManager);
    if (gm) s << "pins " << gm->noOfPins << " balls " << gm->noOfBalls;
    g.forEachObject(
        [&](GameObject& o) {
            if (auto* rb = o.getComponent<Rigidbody2D>(); rb && o.activeInHierarchy())
                s << " | " << o.name() << " " << o.position().x << " " << o.position().y;
        },
        false);
    return s.str();
}

Trace play(Game& g, const InputScript& script, double seconds) {
    InputScriptPlayer player(script);
    Trace t;
    size_t logStart = g.log().lines().size();
    for (long i = 0; i < static_cast<long>(seconds * 60 + 0.5); ++i) {
        player.apply(g, static_cast<double>(i) / 60.0);
        g.frame(1 / 60.0f);
        t.frames.push_back(snapshot(g));
        bool won = false;
        for (size_t k = logStart; k < g.log().lines().size(); ++k)
            won |= g.log().lines()[k] == "YouWin!";
        if (won) {
            t.won = true;
            break;
        }
    }
    return t;
}

/// When the first event of a kind comes at or after `from`.
double firstAt(const InputScript& script, InputEvent::Kind kind, double from = 0) {
    for (const InputEvent& e : script.events())
        if (e.kind == kind && e.time >= from) return e.time;
    return -1;
}

/// Plays the script in the game from the moment of its restart, and in a fresh game of the level, and
/// compares the two runs frame by frame.
void expectPlaysAsFresh(Game& restarted, const std::string& level, const InputScript& script) {
    auto fresh = levelGame(level);
    Trace a = play(*fresh, script, 40);
    Trace b = play(restarted, script, 40);
    ASSERT_EQ(a.won, b.won) << "level " << level;
    for (size_t i = 0; i < std::min(a.frames.size(), b.frames.size()); ++i)
        ASSERT_EQ(a.frames[i], b.frames[i]) << "level " << level << " frame " << i;
    EXPECT_EQ(a.frames.size(), b.frames.size());
}

class Restart : public ::testing::TestWithParam<std::string> {};

TEST_P(Restart, ASolutionPlaysTheSameAfterTheHudRestart) {
    const std::string level = GetParam();
    std::string file = level;
    std::replace(file.begin(), file.end(), ' ', '-');
    InputScript script = InputScript::load(gameAssets() + "/solutions/" + file + ".txt");
    auto reused = levelGame(level);
    // Soon after the first release (a ball in flight), as a player who restarts on seeing a move go wrong.
    play(*reused, script, firstAt(script, InputEvent::Kind::Release) + 0.8);
    ASSERT_TRUE(restartFromHud(*reused)) << "level " << level << ": the restart button did not restart";
    expectPlaysAsFresh(*reused, level, script);
}

// The finger that tapped the flipper is still on its pad when the player goes for the restart button:
// it comes up first (one pointer: a press while it is held is no press), and the level starts again
// and plays as from a fresh start.
TEST(RestartWithAFingerDown, TheLevelStartsAgainAndPlaysAsFresh) {
    const std::string level = "13";
    InputScript script = InputScript::load(gameAssets() + "/solutions/" + level + ".txt");
    const double tap = firstAt(script, InputEvent::Kind::Press, firstAt(script, InputEvent::Kind::Release));
    ASSERT_GT(tap, 0) << "the solution of level " << level << " taps the flipper after its shot";
    auto reused = levelGame(level);
    play(*reused, script, tap + 2.0 / 60.0); // past the frame of the press, before that of the release
    ASSERT_TRUE(reused->input().pointerHeld());
    ASSERT_TRUE(restartFromHud(*reused)) << "the restart button did not restart";
    expectPlaysAsFresh(*reused, level, script);
}

/// Every scene with a recorded solution: the slingshot levels, the flip mode's and the bonus launchers'
/// (each has a HUD with a restart button). A file name stands for its scene with dashes for spaces.
std::vector<std::string> scenes() {
    std::vector<std::string> v;
    for (auto& e : std::filesystem::directory_iterator(gameAssets() + "/solutions"))
        if (e.path().extension() == ".txt") v.push_back(e.path().stem().string());
    auto number = [](const std::string& s) {
        return s.find_first_not_of("0123456789") == std::string::npos ? std::stoi(s) : -1;
    };
    // Levels by number first, the others by name.
    std::sort(v.begin(), v.end(), [&](const std::string& a, const std::string& b) {
        int na = number(a), nb = number(b);
        if ((na < 0) != (nb < 0)) return nb < 0;
        return na >= 0 ? na < nb : a < b;
    });
    for (auto& s : v)
        std::replace(s.begin(), s.end(), '-', ' ');
    return v;
}

INSTANTIATE_TEST_SUITE_P(Levels, Restart, ::testing::ValuesIn(scenes()), [](const auto& info) {
    std::string name = info.param;
    std::replace(name.begin(), name.end(), ' ', '_');
    return name.find_first_not_of("0123456789") == std::string::npos ? "Level" + name : name;
});

} // namespace
} // namespace pf::test
