// The level generator: it only ever writes over its own scenes, and what it writes is a playable level.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <unistd.h>

#include "core/GameManagerNew.h"
#include "core/Vocabulary.h"
#include "engine/InputScript.h"
#include "tests/TestGame.h"
#include "tools/LevelGenerator.h"
#include "tools/LevelLayout.h"
#include "tools/LevelSolver.h"

namespace pf::test {
namespace {

namespace fs = std::filesystem;

// A scene file that lasts as long as this object. The process id and the running test's name are
// in the path, so test processes running side by side do not write over each other. It can only be
// made inside a running test, since it asks for the current one.
struct TempFile {
    fs::path path = fs::temp_directory_path() /
                    ("pinfall-gen-" + std::to_string(::getpid()) + "-" +
                     ::testing::UnitTest::GetInstance()->current_test_info()->name() + ".json");
    ~TempFile() { fs::remove(path); }
    // The stream is a temporary, closed at the end of the statement, so the text is on disk before
    // anyone reads it back.
    void write(const std::string& text) const { std::ofstream(path) << text; }
};

// A scene counts as generated when its first object bears the marker name; the same name in second
// place is not enough. Text that cannot be read in full counts as someone else's.
TEST(LevelGenerator, WritesOnlyOverItsOwnScenes) {
    TempFile f;
    struct Case {
        const char* text;
        bool mine;
    } cases[] = {
        {nullptr, true}, // no file yet
        {R"({"objects": [{"name": "Generated Level"}, {"name": "Main Camera"}]})", true},
        {R"({"objects": [{"name": "Main Camera"}, {"name": "Generated Level"}]})", false},
        {R"({"objects": []})", false},
        {R"({"objects": [{"template": "level_base"}]})", false},
        {R"({"objects": [{"name": "Generated Level")", false}, // cut short: not to be trusted
    };
    for (const Case& c : cases) {
        // Clears the previous case's text, so the case without text really meets a missing file.
        fs::remove(f.path);
        if (c.text) f.write(c.text);
        EXPECT_EQ(mayOverwrite(f.path.string()), c.mine) << (c.text ? c.text : "(none)");
    }
    EXPECT_FALSE(mayOverwrite(gameAssets() + "/scenes/1.json")) << "level 1 is written by hand";
}

TEST(LevelGenerator, ALayoutIsTheSameEveryTimeAndLevelsDiffer) {
    EXPECT_EQ(sceneJson(makeLayout(40, 0)), sceneJson(makeLayout(40, 0)));
    EXPECT_NE(sceneJson(makeLayout(40, 0)), sceneJson(makeLayout(41, 0)));
    EXPECT_NE(sceneJson(makeLayout(40, 0)), sceneJson(makeLayout(40, 1))) << "a retry tries something else";
}

TEST(LevelGenerator, AGeneratedSceneLoadsWithItsPinsTheSlingshotAndTheHud) {
    for (int level : {21, 77, 150, 290}) {
        LevelLayout layout = makeLayout(level, 0);
        TempFile f;
        f.write(sceneJson(layout));
        auto g = makeGame(1, gameAssets());
        g->setErrorSink([](const std::string&) {});
        g->loadBuildList();
        g->loadSceneFileNow(f.path.string());
        // The temporary file is named after the process and the test, so the level number has to
        // come from the scene's own text.
        EXPECT_EQ(g->activeSceneName(), std::to_string(level));
        EXPECT_EQ(g->roots().front()->name(), kGeneratedMarker);
        // The marker object only identifies the scene and must carry no behaviour.
        EXPECT_TRUE(g->roots().front()->components().empty());
        runFrames(*g, 2);
        auto* gm = g->findComponentWithTag<GameManagerNew>(vocab::kGameManager);
        ASSERT_NE(gm, nullptr);
        // Hanging pins are kept in a list of their own in the layout, but the game counts both
        // kinds: 6 standing and 2 hanging must give 8.
        EXPECT_EQ(gm->noOfPins, static_cast<int>(layout.pins.size() + layout.hangingPins.size())) << "level " << level;
        EXPECT_NE(g->findWithTag(vocab::kButtonCanvas), nullptr);
        EXPECT_NE(g->findWithTag(vocab::kPlayer), nullptr);
    }
}

TEST(LevelGenerator, EveryGeneratedLevelOnDiskHasASolutionThatAFingerCanPlay) {
    int generated = 0;
    for (int level = 1; level <= 306; ++level) {
        std::string scene = gameAssets() + "/scenes/" + std::to_string(level) + ".json";
        // Skips scenes written by hand. A missing file also passes mayOverwrite, so a gap in the
        // numbering counts as generated and needs a solution as well.
        if (!mayOverwrite(scene)) continue;
        ++generated;
        std::ifstream f(gameAssets() + "/solutions/" + std::to_string(level) + ".txt");
        ASSERT_TRUE(f) << "level " << level << " has no solution";
        InputScript s = InputScript::load(gameAssets() + "/solutions/" + std::to_string(level) + ".txt");
        for (const InputEvent& e : s.events()) {
            if (e.kind == InputEvent::Kind::Move || e.kind == InputEvent::Kind::Press) {
                EXPECT_TRUE(pullEndsOnScreen(e.world, Vec2{})) << "level " << level << ": the pointer leaves the screen";
            }
        }
    }
    EXPECT_GT(generated, 200) << "most of levels 21 to 255 are generated slingshot levels";
}

} // namespace
} // namespace pf::test
