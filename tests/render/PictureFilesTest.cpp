/*
 * Checks how pictures get into the game and out of it: broken ones must stop a scene load with a
 * helpful message, the shipped ones must all parse, and the built program must write a correct
 * screenshot. The first two use the engine in-process, while the last runs the binary as a
 * separate process.
 */
#include <cstdlib>
#include <filesystem>

#include "engine/AssetCache.h"
#include "engine/SceneLoader.h"
#include "tests/render/RenderSupport.h"

namespace pf::test {
namespace {

TEST(PictureFiles, UnreadablePictureStopsTheLoadNamingFileObjectAndKey) {
    struct Case {
        const char* file;
        const char* object;
        const char* key;
        const char* why;
    };
    const Case cases[] = {
        {"bad_picture.json", "Logo", "SpriteRenderer.picture", "not an SVG"},
        {"sizeless_picture.json", "Badge", "UIImage.picture", "viewBox"},
        {"cut_picture.json", "Banner", "SpriteRenderer.picture", "cut short"},
    };
    for (const Case& c : cases) {
        auto g = makeDrawingGame();
        // Stays empty unless a LoadError is caught, so an empty message means the scene loaded.
        std::string msg;
        try {
            g->loadSceneFileNow(fixture(std::string("bad/") + c.file));
        } catch (const LoadError& e) {
            msg = e.what();
        }
        ASSERT_FALSE(msg.empty()) << c.file << " was accepted";
        for (const char* part : {c.file, c.object, c.key, c.why})
            EXPECT_NE(msg.find(part), std::string::npos) << "\"" << part << "\" missing from: " << msg;
        // A failed load must leave no half-built scene behind.
        EXPECT_EQ(g->objectCount(), 0u);
    }
}

TEST(PictureFiles, EveryGamePictureIsReadable) {
    auto g = makeDrawingGame();
    int seen = 0;
    for (auto& f : std::filesystem::directory_iterator(gameAssets() + "/pictures")) {
        if (f.path().extension() != ".svg") continue;
        ++seen;
        EXPECT_EQ(g->assets().picture(f.path().string()).error, "") << f.path();
    }
    // Without a minimum count, a folder holding no SVG files would pass.
    EXPECT_GT(seen, 5);
}

TEST(PictureFiles, HeadlessScreenshotOfTheDemo) {
    std::string out = testing::TempDir() + "/pinfall_demo_cli.png";
    // A picture left by an earlier run could otherwise pass for this one's.
    std::filesystem::remove(out);
    std::string cmd = std::string(PINFALL_BINARY) + " --headless --scene Demo --seconds 1 --screenshot " +
                      out + "@0.5 > /dev/null";
    ASSERT_EQ(std::system(cmd.c_str()), 0) << cmd;
    Shot shot(out);
    ASSERT_TRUE(shot.ok());
    EXPECT_EQ(shot.width(), 540);
    EXPECT_EQ(shot.height(), 960);
    // The camera's sky at the middle of the left edge, not a blank frame.
    EXPECT_EQ(shot.rgb(2, 600), 0x8ec8ebu);
}

} // namespace
} // namespace pf::test
