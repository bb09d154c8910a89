// The software frame is kept from one frame to the next and drawn again only where its list of drawing
// changed: every pixel must come out as drawing the whole list would make it, through a level played
// to its win panel, a ball-flip level and the level selection scrolled.
#include <gtest/gtest.h>

#include <algorithm>

#include "app/Startup.h"
#include "engine/InputScript.h"
#include "engine/render/Renderer.h"
#include "tests/TestGame.h"

namespace pf::test {
namespace {

struct Case {
    const char* scene;
    double seconds;
    bool solution;
};

TEST(KeptFrame, EveryFrameMatchesTheFrameDrawnWhole) {
    const Case cases[] = {{"1", 9, true}, {"265", 4, true}, {"LevelSelection", 3, false}};
    for (const Case& c : cases) {
        GameOptions o;
        o.assetsDir = gameAssets();
        o.screenWidth = 360;
        o.screenHeight = 640;
        Game g(registry(), o);
        g.setErrorSink([](const std::string&) {});
        auto drawer = Renderer::createOffscreen(g);
        drawer->setChecked(true);
        g.setDrawer(drawer.get());
        startGame(g, c.scene);
        std::string level = c.scene;
        InputScriptPlayer player(c.solution ? InputScript::load(gameAssets() + "/solutions/" + level + ".txt")
                                            : InputScript{});
        const int frames = static_cast<int>(c.seconds * 60);
        long redrawn = 0;
        for (int f = 0; f < frames; ++f) {
            g.input().beginFrame();
            if (c.solution) player.apply(g, g.time().unscaledTime);
            // The selection is dragged up and let go, so its rows scroll and coast.
            if (!c.solution && f == 30) g.input().pointerDown({180, 200});
            if (!c.solution && f > 30 && f < 50) g.input().pointerMove({180, 200.0f + 12.0f * (f - 30)});
            if (!c.solution && f == 50) g.input().pointerUp({180, 440});
            g.frame(1.0f / 60.0f);
            redrawn += drawer->redrawnPixels();
        }
        g.setDrawer(nullptr);
        EXPECT_EQ(drawer->mismatchedPixels(), 0) << c.scene;
        // Most frames keep most of the frame before, or nothing here would be tested.
        EXPECT_LT(redrawn, static_cast<long>(frames) * 360 * 640 / 2) << c.scene;
    }
}

} // namespace
} // namespace pf::test
