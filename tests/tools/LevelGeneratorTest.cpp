// The level generator: it only ever writes over its own scenes, and what it writes is a playable level.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <set>

#include <fmt/format.h>
#include <unistd.h>

#include "app/LevelPlay.h"
#include "core/GameManagerNew.h"
#include "core/Vocabulary.h"
#include "engine/InputScript.h"
#include "engine/render/SpriteRenderer.h"
#include "tests/TestGame.h"
#include "tools/LevelBuilder.h"
#include "tools/LevelGenerator.h"
#include "tools/LevelLayout.h"
#include "tools/LevelSolver.h"
#include "tools/LevelTargets.h"
#include "tools/MechanismSchedule.h"
#include "tools/Mechanisms.h"

namespace pf::test {
namespace {

namespace fs = std::filesystem;

// A scene file named after the process and the running test, so tests running side by side do not
// write over each other's file. The name is taken from the running test, so a TempFile can only be
// made inside a test body. Two made in the same test share one path, so only one may be alive at a
// time.
struct TempFile {
    fs::path path = fs::temp_directory_path() /
                    ("pinfall-gen-" + std::to_string(::getpid()) + "-" +
                     ::testing::UnitTest::GetInstance()->current_test_info()->name() + ".json");
    // Removing a file that was never written is no error, so a test may end before it calls write.
    ~TempFile() { fs::remove(path); }
    // The stream is a temporary: it is flushed and closed at the end of this statement, so the
    // text is on disk before a loader opens the path. An earlier text is replaced, not added to.
    void write(const std::string& text) const { std::ofstream(path) << text; }
};

// The mark counts only as the name of the first object: the second and third cases hold the same
// two objects, and only their order decides.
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
        // Each case starts without a file, so the case with no text really tests a missing one and
        // not what the case before it left.
        fs::remove(f.path);
        if (c.text) f.write(c.text);
        EXPECT_EQ(mayOverwrite(f.path.string()), c.mine) << (c.text ? c.text : "(none)");
    }
    EXPECT_FALSE(mayOverwrite(gameAssets() + "/scenes/1.json")) << "level 1 is written by hand";
}

// Loaded at the first call and then shared by the tests in this process, which only read it.
const LevelTargetTable& table() {
    static const LevelTargetTable t = LevelTargetTable::load(defaultLevelTargetsPath());
    return t;
}

// Layouts are compared as the scene text they produce, so a difference counts only if it would
// reach the file.
TEST(LevelGenerator, ALayoutIsTheSameEveryTimeAndLevelsDiffer) {
    auto t40 = table().targetsFor(40), t41 = table().targetsFor(41);
    std::vector<std::string> m = {"bomb"};
    EXPECT_EQ(sceneJson(makeLayout(t40, m, 0)), sceneJson(makeLayout(t40, m, 0)));
    EXPECT_NE(sceneJson(makeLayout(t40, m, 0)), sceneJson(makeLayout(t41, m, 0)));
    EXPECT_NE(sceneJson(makeLayout(t40, m, 0)), sceneJson(makeLayout(t40, m, 1))) << "a retry tries something else";
    EXPECT_NE(sceneJson(makeLayout(t40, m, 0, {0.1})), sceneJson(makeLayout(t40, m, 0, {0.9}))) << "difficulty changes the layout";
}

TEST(LevelGenerator, EveryMechanismMakesALevelThatLoadsWithItsPinsTheSlingshotAndTheHud) {
    std::vector<std::string> names = LevelTargetTable::knownMechanisms();
    for (size_t i = 0; i < names.size(); ++i) {
        const std::string& m = names[i];
        // Each mechanism gets a level of its own, eleven apart: the first is tried on 60, the
        // second on 71, the third on 82.
        LevelTargets t = table().targetsFor(60 + static_cast<int>(i) * 11);
        LevelLayout layout;
        // The generator draws up to a hundred layouts for each one it measures; a mechanism must find
        // its room within that (how soon depends on the table's seed).
        for (int attempt = 0; attempt < 100 && !layout.complete; ++attempt) layout = makeLayout(t, {m}, attempt, {0.5});
        ASSERT_TRUE(layout.complete) << m << " found no room in a hundred layouts";
        EXPECT_EQ(layout.mechanisms, std::vector<std::string>{m});
        EXPECT_TRUE(slingshotPlaceFits(layout.slingX, layout.slingY)) << m;
        TempFile f;
        f.write(sceneJson(layout));
        auto g = makeGame(1, gameAssets());
        std::vector<std::string> errors;
        // Errors are collected instead of failing at once, so the assertion after loading can name
        // the mechanism together with the first error.
        g->setErrorSink([&](const std::string& e) { errors.push_back(e); });
        g->loadBuildList();
        g->loadSceneFileNow(f.path.string());
        ASSERT_TRUE(errors.empty()) << m << ": " << errors.front();
        // The file on disk has a temporary name, so the level number must come from the scene's
        // own text.
        EXPECT_EQ(g->activeSceneName(), std::to_string(t.level));
        EXPECT_EQ(g->roots().front()->name(), kGeneratedMarker);
        runFrames(*g, 2);
        auto* gm = g->findComponentWithTag<GameManagerNew>(vocab::kGameManager);
        ASSERT_NE(gm, nullptr);
        EXPECT_EQ(gm->noOfPins, layout.pins) << m;
        EXPECT_GE(layout.pins, 1) << m;
        EXPECT_EQ(gm->noOfBalls, layout.balls) << m;
        EXPECT_NE(g->findWithTag(vocab::kButtonCanvas), nullptr);
        EXPECT_NE(g->findWithTag(vocab::kPlayer), nullptr);
        GameObject* bg = g->find("Background");
        ASSERT_NE(bg, nullptr);
        EXPECT_EQ(bg->getComponent<SpriteRenderer>()->picture.name, t.world.background) << m << ": the level shows its world";
    }
}

TEST(LevelGenerator, StackedPinsStandApartOnEachOtherWithinTheirSpanAndSeldomAlike) {
    struct Case {
        int pins;
        double span;
        int height;
        size_t fewestShapes; // of 200 drawn, told apart at a tenth of a unit
    };
    // A wide shelf, a narrow room, a plank that must not carry a stack, more pins than columns fit.
    for (const Case c : {Case{4, 1.9, 3, 40}, Case{3, 1.05, 2, 12}, Case{4, 1.5, 1, 20}, Case{6, 0.55, 3, 1}}) {
        // One builder serves all 200 draws, so the shapes differ because its random state moves
        // on, while the fixed seed makes every run draw the same ones.
        LevelBuilder b(7, -1.2, -2.6);
        std::set<std::string> shapes;
        for (int draw = 0; draw < 200; ++draw) {
            auto pins = b.stackPins(c.pins, c.span, c.height);
            ASSERT_EQ(static_cast<int>(pins.size()), c.pins);
            // The limit is the span or, where that is too narrow, the width of the full columns
            // set 0.36 apart. Six pins three high make 6 / 3 = 2 columns, 0.36 wide, so the span
            // of 0.55 still decides.
            EXPECT_LE(LevelBuilder::stackSpan(pins), std::max(c.span, 0.36 * (c.pins / c.height - 1)) + 1e-9) << c.pins << " pins";
            EXPECT_LE(LevelBuilder::stackHeight(pins), c.height);
            std::string shape;
            for (const auto& p : pins) {
                for (const auto& q : pins) {
                    // Pins are told apart by address and not by value, so two pins with the same
                    // place and layer are still compared, and caught.
                    if (&p == &q) continue;
                    const double dx = std::abs(p.x - q.x);
                    // Pins with the same x are one column and need different layers; any others
                    // must stand at least 0.36 apart.
                    EXPECT_TRUE(dx < 1e-9 ? p.layer != q.layer : dx >= 0.36 - 1e-9) << "two pins in one place";
                }
                const bool onTheShelf = p.layer == 0;
                // Asking only for a pin one layer down is enough: that pin is checked in its turn,
                // so each chain of pins ends on the shelf.
                const bool onAPin = std::any_of(pins.begin(), pins.end(), [&](const auto& q) { return std::abs(q.x - p.x) < 1e-9 && q.layer == p.layer - 1; });
                EXPECT_TRUE(onTheShelf || onAPin) << "a pin in the air";
                // Rounding x to a tenth keeps tiny shifts from counting as new shapes: 0.86 and
                // 0.94 both read 0.9.
                shape += fmt::format("{:.1f}/{};", p.x, p.layer);
            }
            shapes.insert(shape);
        }
        EXPECT_GE(shapes.size(), c.fewestShapes) << c.pins << " pins in " << c.span << ": too few shapes for neighbours to differ";
    }
}

TEST(LevelGenerator, ColumnsOnBlocksKeepUnderTheirRoomAndTheirTinsStandStill) {
    struct Case {
        int pins;
        double span;
        int height;
        double headroom; // a room's height, or the most a column may reach on an open shelf
    };
    // An open shelf, a low box, a room that holds no more than a column as it is.
    for (const Case c : {Case{5, 1.9, 3, 1.9}, Case{4, 1.05, 2, 1.2}, Case{3, 1.0, 3, 1.5}}) {
        for (uint32_t seed = 1; seed <= 4; ++seed) {
            LevelBuilder b(seed, -1.2, -2.6);
            auto pins = b.stackPins(c.pins, c.span, c.height);
            b.raiseColumns(pins, 1.0, c.headroom);
            // Keyed by the exact x, as is the count below, so the pins of a column must share the
            // very same value and not merely a close one.
            std::map<double, double> raiseOf;
            for (const auto& p : pins) {
                const int tall = static_cast<int>(std::count_if(pins.begin(), pins.end(), [&](const auto& q) { return q.x == p.x; }));
                // Each tin counts 0.503 of height. In the box of 1.2 a column of two takes 1.006
                // and leaves 0.194, less than the smallest raise of 0.2, so it stays on the shelf.
                // Three tins take 1.509, over the room's 1.5, and are allowed only unraised.
                EXPECT_LE(p.raise + tall * 0.503, std::max(c.headroom, tall * 0.503) + 1e-9) << "a column reaches the roof";
                EXPECT_TRUE(p.raise == 0 || (p.raise >= 0.2 - 1e-9 && p.raise <= 0.75 + 1e-9)) << p.raise;
                // emplace keeps the raise of the first pin seen at this x, and each later pin of
                // the column is held against it.
                EXPECT_EQ(raiseOf.emplace(p.x, p.raise).first->second, p.raise) << "a column stands on one block";
            }
            b.stack(0.9, -1.6, pins);
            // Filled in by hand rather than by makeLayout, so the stack under test is the only one
            // in the scene.
            LevelLayout layout;
            layout.level = "40";
            layout.world = table().targetsFor(40).world;
            layout.slingX = -1.2;
            layout.slingY = -2.6;
            layout.balls = 3;
            layout.pins = b.pins;
            layout.objects = b.objects;
            TempFile f;
            f.write(sceneJson(layout));
            auto g = makeGame(1, gameAssets());
            g->loadBuildList();
            g->loadSceneFileNow(f.path.string());
            // The script is empty and nothing is shot, so a pin lost within the four seconds fell
            // by itself.
            EXPECT_EQ(playLevel(*g, InputScript{}, 4.0).pinsLeft, c.pins) << "a tin fell off its block, seed " << seed;
        }
    }
}

TEST(LevelGenerator, TheSlingshotPlaceKeepsAFullPullOnScreen) {
    struct Case {
        double x, y;
        bool fits;
    } cases[] = {{-1.2, -2.6, true}, {-1.44, -2.8, true}, {-1.6, -2.6, false}, {-1.2, -3.0, false}, {-1.0, -0.9, true}};
    for (const Case& c : cases) EXPECT_EQ(slingshotPlaceFits(c.x, c.y), c.fits) << c.x << ", " << c.y;
    // Every seventh level from 21 to 252, with no mechanism asked for, so the place tested is the
    // one the plain layout chooses.
    for (int level = 21; level <= 255; level += 7) {
        LevelLayout l = makeLayout(table().targetsFor(level), {}, 0);
        EXPECT_TRUE(slingshotPlaceFits(l.slingX, l.slingY)) << "level " << level;
    }
}

TEST(LevelGenerator, CombinationsFirstComeInAnEasyLevelAndEveryMechanismReturns) {
    // The function tells the schedule which levels are generated. Leaving out 35, 75, 115 and so
    // on shows that it copes with gaps.
    MechanismSchedule s(table(), [](int level) { return level % 40 != 35; });
    std::map<std::string, int> uses;
    int combined = 0, from60 = 0;
    for (int level = 21; level <= 255; ++level) {
        const auto& m = s.mechanismsFor(level);
        if (level % 40 == 35) {
            EXPECT_TRUE(m.empty()) << "level " << level << " is not generated";
            continue;
        }
        ASSERT_FALSE(m.empty()) << "level " << level;
        for (const auto& name : m) ++uses[name];
        if (level >= 60) {
            ++from60;
            combined += m.size() >= 2;
        }
        // Only the first level with a given combination has to be easy; later ones may be of any
        // difficulty.
        if (m.size() >= 2 && s.firstLevelOf(m) == level) {
            EXPECT_TRUE(table().targetsFor(level).easy) << "level " << level;
        }
        int fixed = 0, withPins = 0;
        for (const auto& name : m) {
            fixed += MechanismSchedule::hasFixedRoom(name);
            withPins += bringsPins(name);
        }
        EXPECT_TRUE(fixed == 0 || m.size() == 1) << "level " << level << ": a machine's room leaves no place for another mechanism";
        EXPECT_LE(withPins, 1) << "level " << level << ": one shot cannot take the pins of two machines";
    }
    // A mechanism that was never scheduled is counted as 0 here, so it fails under its own name.
    for (const auto& name : LevelTargetTable::knownMechanisms()) EXPECT_GE(uses[name], 8) << name;
    // At least three in ten, in whole numbers: 191 levels from 60 on are generated, so 58 of them
    // must combine mechanisms.
    EXPECT_GE(combined * 10, from60 * 3) << combined << " of " << from60 << " levels from 60 combine mechanisms";
}

TEST(LevelGenerator, EveryGeneratedLevelOnDiskHasASolutionThatAFingerCanPlay) {
    int generated = 0;
    for (int level = 1; level <= 306; ++level) {
        std::string scene = gameAssets() + "/scenes/" + std::to_string(level) + ".json";
        // A missing scene also counts as one that may be overwritten, so a gap in the numbers is
        // not skipped here and must have a solution too.
        if (!mayOverwrite(scene)) continue;
        ++generated;
        std::ifstream f(gameAssets() + "/solutions/" + std::to_string(level) + ".txt");
        ASSERT_TRUE(f) << "level " << level << " has no solution";
        InputScript s = InputScript::load(gameAssets() + "/solutions/" + std::to_string(level) + ".txt");
        for (const InputEvent& e : s.events()) {
            if (e.kind == InputEvent::Kind::Move || e.kind == InputEvent::Kind::Press) {
                // The pull is zero, so it is the pointer's own place that is tested.
                EXPECT_TRUE(pullEndsOnScreen(e.world, Vec2{})) << "level " << level << ": the pointer leaves the screen";
            }
        }
    }
    // Without this the test would pass with nothing checked if no scene were recognised as
    // generated.
    EXPECT_GT(generated, 200) << "most of levels 21 to 255 are generated slingshot levels";
}

} // namespace
} // namespace pf::test
