// A player who restarts a level gets the same level: a recorded solution plays out the same from a fresh
// start and after the HUD's restart button in a game that has been played.
#include <filesystem>
#include <sstream>

#include <gtest/gtest.h>

#include "app/LevelPlay.h"
#include "app/Startup.h"
#include "core/GameManagerNew.h"
#include "core/Vocabulary.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/ui/RectTransform.h"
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

void pressRestart(Game& g) {
    GameObject* button = g.find("Restart Button");
    ASSERT_NE(button, nullptr);
    Vec2 at = button->getComponent<RectTransform>()->screenRect().center();
    g.input().beginFrame();
    g.input().pointerDown(at);
    g.frame(1 / 60.0f);
    g.input().beginFrame();
    g.input().pointerUp(at);
    g.frame(1 / 60.0f); // the load happens at the end of this frame
    ASSERT_EQ(g.sceneTime(), 0.0) << "the restart button did not restart";
}

class Restart : public ::testing::TestWithParam<std::string> {};

TEST_P(Restart, ASolutionPlaysTheSameAfterTheHudRestart) {
    const std::string level = GetParam();
    InputScript script = InputScript::load(gameAssets() + "/solutions/" + level + ".txt");
    auto fresh = levelGame(level);
    Trace a = play(*fresh, script, 40);

    auto reused = levelGame(level);
    // The first ball in flight, as a player who restarts on seeing a shot go wrong.
    double released = 0;
    for (const InputEvent& e : script.events())
        if (e.kind == InputEvent::Kind::Release) {
            released = e.time;
            break;
        }
    play(*reused, script, released + 0.8);
    pressRestart(*reused);
    Trace b = play(*reused, script, 40);
    ASSERT_EQ(a.won, b.won) << "level " << level;
    for (size_t i = 0; i < std::min(a.frames.size(), b.frames.size()); ++i)
        ASSERT_EQ(a.frames[i], b.frames[i]) << "level " << level << " frame " << i;
    EXPECT_EQ(a.frames.size(), b.frames.size());
}

/// The slingshot levels with a recorded solution (the HUD with its restart button is theirs).
std::vector<std::string> levels() {
    std::vector<int> numbers;
    for (auto& e : std::filesystem::directory_iterator(gameAssets() + "/solutions")) {
        const std::string stem = e.path().stem().string();
        if (e.path().extension() == ".txt" && !stem.empty() &&
            stem.find_first_not_of("0123456789") == std::string::npos && std::stoi(stem) <= 255)
            numbers.push_back(std::stoi(stem));
    }
    std::sort(numbers.begin(), numbers.end());
    std::vector<std::string> v;
    for (int n : numbers)
        v.push_back(std::to_string(n));
    return v;
}

INSTANTIATE_TEST_SUITE_P(Levels, Restart, ::testing::ValuesIn(levels()),
                         [](const auto& info) { return "Level" + info.param; });

} // namespace
} // namespace pf::test
