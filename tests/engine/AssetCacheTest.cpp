// Assets read once and shared by the games of a process: the same play as a game reading its own, on
// any thread, and files looked at only when they are used.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <thread>

#include <fmt/format.h>

#include "app/LevelPlay.h"
#include "app/Startup.h"
#include "engine/AssetCache.h"
#include "engine/SceneLoader.h"
#include "tests/TestGame.h"

namespace pf::test {
namespace {

/// What a run leaves behind: every log line, the frame it ended on, and every object's pose.
std::vector<std::string> playedTrace(const GameOptions& options, const std::string& level) {
    Game g(registry(), options);
    g.setErrorSink([](const std::string&) {});
    startGame(g, level);
    LevelOutcome out = playLevel(g, InputScript::load(gameAssets() + "/solutions/" + level + ".txt"), 30);
    std::vector<std::string> trace = g.log().lines();
    trace.push_back(fmt::format("won {} after {} frames", out.won, g.frameCount()));
    g.forEachObject([&](GameObject& o) {
        Vec3 p = o.position(), e = o.localEulerAngles();
        trace.push_back(
            fmt::format("{} {} {:a} {:a} {:a} {:a}", o.name(), o.activeInHierarchy(), p.x, p.y, p.z, e.z));
    });
    return trace;
}

class SharedAssets : public ::testing::TestWithParam<const char*> {};

TEST_P(SharedAssets, GamesOnManyThreadsPlayALevelExactlyAsAGameReadingItsOwn) {
    const std::string level = GetParam();
    GameOptions own;
    own.assetsDir = gameAssets();
    const std::vector<std::string> expected = playedTrace(own, level);

    GameOptions shared = own;
    shared.assets = std::make_shared<AssetCache>(registry(), gameAssets());
    std::vector<std::vector<std::string>> traces(4);
    std::vector<std::thread> threads;
    for (auto& t : traces)
        threads.emplace_back([&] { t = playedTrace(shared, level); });
    for (auto& t : threads)
        t.join();
    // Once more on a cache that every file has already been read into.
    traces.push_back(playedTrace(shared, level));
    for (const auto& t : traces)
        EXPECT_EQ(t, expected);
}

// A cannon (animation controller, sounds), a magnet, a generated level.
INSTANTIATE_TEST_SUITE_P(Levels, SharedAssets, ::testing::Values("8", "10", "150"));

TEST(SharedAssets, AnAssetPathIsSpelledAsTheFileSystemJoinsIt) {
    // Built objects find their pictures and sounds in the cache under the name the checked file gave.
    for (std::string dir : {"assets", "assets/", "/abs/assets", "", "./a/."})
        for (std::string file : {"x.svg", "sub/x.svg", "/elsewhere/x.svg", "./x.svg", ""}) {
            AssetCache cache(registry(), dir);
            EXPECT_EQ(cache.assetPath("pictures", file), (std::filesystem::path(dir) / "pictures" / file).string())
                << dir << " + " << file;
        }
}

TEST(SharedAssets, AGameOnAnotherFolderIsRefused) {
    GameOptions o;
    o.assetsDir = PINFALL_FIXTURES;
    o.assets = std::make_shared<AssetCache>(registry(), gameAssets());
    EXPECT_THROW(Game(registry(), o), std::invalid_argument);
}

TEST(SharedAssets, ASceneFileIsLookedAtWhenItIsLoaded) {
    auto dir = std::filesystem::path(testing::TempDir()) / "pinfall-lazy-scenes";
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir / "scenes");
    std::ofstream(dir / "build.json") << R"({"scenes": ["here", "gone"]})";
    std::ofstream(dir / "scenes" / "here.json") << R"({"objects": [{"name": "Here"}]})";
    auto g = makeGame(1, dir.string());
    std::vector<std::string> errors;
    g->setErrorSink([&](const std::string& m) { errors.push_back(m); });
    startGame(*g, "here");
    EXPECT_NE(g->find("Here"), nullptr) << "a scene listed without a file stops nothing until it is loaded";
    g->loadScene("gone");
    runFrames(*g, 1);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find((dir / "scenes" / "gone.json").string()), std::string::npos) << errors[0];
    EXPECT_NE(g->find("Here"), nullptr) << "the scene that could not be read leaves the current one in place";
    std::filesystem::remove_all(dir);
}

} // namespace
} // namespace pf::test
