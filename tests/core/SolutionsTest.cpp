// Every level with a recorded solution is won by it, and no level is won by doing nothing.
#include <algorithm>
#include <filesystem>

#include <gtest/gtest.h>

#include "app/LevelPlay.h"
#include "engine/audio/AudioSystem.h"
#include "tools/LevelSolver.h"
#include "app/Startup.h"
#include "tests/TestGame.h"

namespace pf::test {
namespace {

/// The solution files' names: scene names with spaces as '-'. Numbered levels first, in order.
std::vector<std::string> solvedLevels() {
    std::vector<std::string> names;
    for (auto& e : std::filesystem::directory_iterator(gameAssets() + "/solutions"))
        if (e.path().extension() == ".txt") names.push_back(e.path().stem().string());
    auto number = [](const std::string& s) {
        return !s.empty() && std::all_of(s.begin(), s.end(), ::isdigit) ? std::stoi(s) : -1;
    };
    std::sort(names.begin(), names.end(), [&](auto& a, auto& b) {
        int na = number(a), nb = number(b);
        if ((na < 0) != (nb < 0)) return na >= 0;
        return na >= 0 ? na < nb : a < b;
    });
    return names;
}

std::string sceneOf(std::string file) {
    std::replace(file.begin(), file.end(), '-', ' ');
    return file;
}

std::unique_ptr<Game> levelGame(const std::string& file) {
    auto g = makeGame(1, gameAssets());
    g->setErrorSink([](const std::string&) {}); // a level's own hiccups are not what this checks
    startGame(*g, sceneOf(file));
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

INSTANTIATE_TEST_SUITE_P(Levels, Solutions, ::testing::ValuesIn(solvedLevels()), [](const auto& info) {
    std::string name = "Level" + info.param;
    std::replace(name.begin(), name.end(), '-', '_');
    return name;
});

/// A level that teaches one mechanism: the behaviour it is built around, and a clip that the winning
/// replay only plays by going through it ("" when using it makes no sound).
struct Teaching {
    const char* level;
    const char* mechanism;
    const char* heard;
};

class TeachingLevels : public ::testing::TestWithParam<Teaching> {};

TEST_P(TeachingLevels, TheWinningReplayGoesThroughTheMechanismCleanly) {
    const Teaching& k = GetParam();
    auto g = makeGame(1, gameAssets());
    std::vector<std::string> errors;
    g->setErrorSink([&](const std::string& m) { errors.push_back(m); });
    startGame(*g, k.level);
    int found = 0;
    g->forEachObject([&](GameObject& o) {
        for (auto& c : o.components()) found += c->typeInfo() && c->typeInfo()->name == k.mechanism;
    });
    EXPECT_GT(found, 0) << "level " << k.level << " has no " << k.mechanism;
    InputScript script = InputScript::load(gameAssets() + "/solutions/" + k.level + ".txt");
    for (const InputEvent& e : script.events()) {
        if (e.kind == InputEvent::Kind::Press || e.kind == InputEvent::Kind::Move) {
            EXPECT_TRUE(pullEndsOnScreen(e.world, Vec2{})) << "a finger could not follow the line " << e.line;
        }
    }
    LevelOutcome out = playLevel(*g, script, 60);
    EXPECT_TRUE(out.won);
    if (*k.heard) {
        auto played = g->audio().played();
        EXPECT_NE(std::find(played.begin(), played.end(), k.heard), played.end()) << "no \"" << k.heard << "\" on the way";
    }
    EXPECT_TRUE(errors.empty()) << errors.front();
}

INSTANTIATE_TEST_SUITE_P(
    Levels, TeachingLevels,
    ::testing::Values(Teaching{"6", "Bomb", ""}, Teaching{"7", "Bubble", "pop"}, Teaching{"8", "Cannon", "cannon"},
                      Teaching{"9", "Laser", ""}, Teaching{"10", "MagnetSpriteChange", ""},
                      Teaching{"11", "Teleport", ""}, Teaching{"12", "ButtonLvl4", "click"},
                      Teaching{"13", "Flipper", "flip"}, Teaching{"14", "Bounce", "bounce"},
                      Teaching{"15", "ButtonLvl4", "click"}, Teaching{"16", "MovingPlatform", ""},
                      Teaching{"17", "MovingSpeed", ""}, Teaching{"18", "MovingPlatform1", ""},
                      Teaching{"19", "TriangleRotator", ""}, Teaching{"20", "DistanceJointLineRender", ""}),
    [](const auto& info) { return "Level" + std::string(info.param.level) + info.param.mechanism; });

} // namespace
} // namespace pf::test
