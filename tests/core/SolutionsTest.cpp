// Every level with a recorded solution is won by it, and no level is won by doing nothing.
#include <filesystem>

#include <gtest/gtest.h>

#include "app/LevelPlay.h"
#include "app/Startup.h"
#include "tests/TestGame.h"

namespace pf::test {
namespace {

std::vector<std::string> solvedLevels() {
    std::vector<std::string> names;
    for (auto& e : std::filesystem::directory_iterator(gameAssets() + "/solutions"))
        if (e.path().extension() == ".txt") names.push_back(e.path().stem().string());
    std::sort(names.begin(), names.end(), [](auto& a, auto& b) { return std::stoi(a) < std::stoi(b); });
    return names;
}

std::unique_ptr<Game> levelGame(const std::string& scene) {
    auto g = makeGame(1, gameAssets());
    g->setErrorSink([](const std::string&) {}); // a level's own hiccups are not what this checks
    startGame(*g, scene);
    return g;
}

class Solutions : public ::testing::TestWithParam<std::string> {};

TEST_P(Solutions, TheRecordedSolutionWinsTheLevel) {
    auto g = levelGame(GetParam());
    auto script = InputScript::load(gameAssets() + "/solutions/" + GetParam() + ".txt");
    LevelOutcome out = playLevel(*g, script, 60);
    EXPECT_TRUE(out.won) << "level " << GetParam() << ": " << out.pinsLeft << " pins left after " << out.seconds << " s";
    EXPECT_FALSE(out.lost);
}

TEST_P(Solutions, DoingNothingDoesNotWin) {
    auto g = levelGame(GetParam());
    LevelOutcome out = playLevel(*g, InputScript{}, 20);
    EXPECT_FALSE(out.won) << "level " << GetParam();
}

INSTANTIATE_TEST_SUITE_P(Levels, Solutions, ::testing::ValuesIn(solvedLevels()),
                         [](const auto& info) { return "Level" + info.param; });

} // namespace
} // namespace pf::test
