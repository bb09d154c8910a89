#include <cmath>

#include "engine/Camera.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Canvas.h"
#include "tests/render/RenderSupport.h"

namespace pf::test {
namespace {

constexpr uint32_t kBlack = 0x000000, kRed = 0xff0000, kGreen = 0x00ff00, kBlue = 0x0000ff,
                   kYellow = 0xffff00;

// Screen pixel of a world point for a 540 × 960 screen and a camera at `cam` (half-height 5).
Vec2 expectedPixel(Vec2 world, Vec2 cam) {
    return {(world.x - cam.x) * 96.0f + 270.0f, (world.y - cam.y) * 96.0f + 480.0f};
}

TEST(DrawingWorld, TintedSpriteLandsWhereTheCameraSays) {
    auto g = makeDrawingGame();
    g->loadSceneFileNow(fixture("scenes/render_sprites.json"));
    auto shot = drawFrame(*g, "sprite_cam");
    ASSERT_TRUE(shot->ok());
    Vec2 at = expectedPixel({2, 1}, {1, 0});
    EXPECT_EQ(g->worldToScreen({2, 1, 0}), at);
    EXPECT_EQ(shot->rgb(at), kRed);
    // One unit wide: 0.4 units off the centre is still the sprite, 0.6 is not.
    EXPECT_EQ(shot->rgb(at + Vec2{0.4f * 96, 0}), kRed);
    EXPECT_EQ(shot->rgb(at + Vec2{0.6f * 96, 0}), kBlack);
    EXPECT_EQ(shot->rgb(at + Vec2{0, -0.6f * 96}), kBlack);

    // Behaviours move the camera; the sprite moves the other way on screen.
    g->mainCamera()->gameObject().setPosition({0, -1, -10});
    auto moved = drawFrame(*g, "sprite_cam_moved");
    Vec2 now = expectedPixel({2, 1}, {0, -1});
    EXPECT_EQ(moved->rgb(now), kRed);
    EXPECT_EQ(moved->rgb(at), kBlack);
}

TEST(DrawingWorld, TurnAndScaleComeFromTheObject) {
    auto g = makeDrawingGame();
    g->loadSceneFileNow(fixture("scenes/render_sprites.json"));
    Vec2 c = expectedPixel({-0.5f, 3}, {1, 0});
    // Turned 45°: its corner reaches 0.707 units along x, an upright one only 0.5.
    auto turned = drawFrame(*g, "turned");
    EXPECT_EQ(turned->rgb(c + Vec2{0.62f * 96, 0}), kYellow);
    EXPECT_EQ(turned->rgb(c + Vec2{0.45f * 96, 0.45f * 96}), kBlack);

    // A counter-clockwise turn leans the top of a tall sprite to the left.
    Vec2 l = expectedPixel({-0.5f, -3}, {1, 0});
    EXPECT_EQ(turned->rgb(l + Vec2{-0.4f * 96, 0.69f * 96}), 0x00ffffu);
    EXPECT_EQ(turned->rgb(l + Vec2{0.4f * 96, 0.69f * 96}), kBlack);

    GameObject* o = g->find("Turned");
    o->setLocalEulerAngles({0, 0, 0});
    o->setLocalScale({0.5f, 2, 1});
    auto scaled = drawFrame(*g, "scaled");
    EXPECT_EQ(scaled->rgb(c + Vec2{0, 0.9f * 96}), kYellow);
    EXPECT_EQ(scaled->rgb(c + Vec2{0.3f * 96, 0}), kBlack);
}

TEST(DrawingWorld, SortingOrderThenHierarchyDecidesWhatShows) {
    struct Case {
        int orderA, orderB;
        uint32_t shows;
    };
    // A comes before B in the file.
    const Case cases[] = {{1, 0, kGreen}, {0, 1, kBlue}, {0, 0, kBlue}, {-3, -3, kBlue}, {5, -5, kGreen}};
    for (const Case& c : cases) {
        auto g = makeDrawingGame();
        g->loadSceneFileNow(fixture("scenes/render_sprites.json"));
        g->find("A")->getComponent<SpriteRenderer>()->sortingOrder = c.orderA;
        g->find("B")->getComponent<SpriteRenderer>()->sortingOrder = c.orderB;
        auto shot = drawFrame(*g, "order");
        EXPECT_EQ(shot->rgb(expectedPixel({1, -2}, {1, 0})), c.shows)
            << "orders " << c.orderA << ", " << c.orderB;
    }
}

TEST(DrawingWorld, GradientsWrittenAsFractionsKeepTheirColours) {
    auto g = makeDrawingGame();
    g->loadSceneFileNow(fixture("scenes/render_ui.json"));
    GameObject& o = g->createObject("Glow");
    auto& sr = o.addComponent<SpriteRenderer>();
    sr.picture = {"glow", fixture("pictures/glow.svg")};
    sr.size = {4, 4}; // 384 pixels across
    auto shot = drawFrame(*g, "glow");
    auto red = [](uint32_t p) { return (p >> 16) & 0xffu; };
    auto green = [](uint32_t p) { return (p >> 8) & 0xffu; };
    // Top half: red at the middle of the radial gradient (its centre is the picture's), bluer outwards.
    EXPECT_GT(red(shot->rgb(270, 480 + 96)), 150u);
    EXPECT_LT(red(shot->rgb(270 + 180, 480 + 180)), 60u);
    // Bottom half: green on the left fading to black on the right.
    EXPECT_GT(green(shot->rgb(270 - 180, 480 - 96)), 200u);
    EXPECT_LT(green(shot->rgb(270 + 180, 480 - 96)), 40u);
}

TEST(DrawingUi, CornerAnchoredImageStaysInItsCorner) {
    for (auto [w, h] : {std::pair{540, 960}, std::pair{1080, 1920}, std::pair{720, 960}}) {
        auto g = makeDrawingGame(w, h);
        g->loadSceneFileNow(fixture("scenes/render_ui.json"));
        auto shot = drawFrame(*g, "corner");
        ASSERT_EQ(shot->width(), w);
        float s = std::sqrt(w / 1080.0f * h / 1920.0f);
        float cw = 216 * s, ch = 192 * s;
        SCOPED_TRACE(testing::Message() << w << "x" << h);
        EXPECT_EQ(shot->rgb(w - 2, h - 2), kGreen);
        EXPECT_EQ(shot->rgb(static_cast<int>(w - cw + 2), static_cast<int>(h - ch + 2)), kGreen);
        EXPECT_EQ(shot->rgb(static_cast<int>(w - cw - 3), h - 2), kBlack);
        EXPECT_EQ(shot->rgb(w - 2, static_cast<int>(h - ch - 3)), kBlack);
        // The stretched bar spans the whole bottom edge at any width.
        EXPECT_EQ(shot->rgb(1, 1), 0xff00ffu);
        EXPECT_EQ(shot->rgb(w - 2, 1), 0xff00ffu);
        EXPECT_EQ(shot->rgb(w / 2, static_cast<int>(96 * s + 3)), kBlack);
    }
}

TEST(DrawingUi, CanvasDrawsOverTheWorld) {
    auto g = makeDrawingGame();
    g->loadSceneFileNow(fixture("scenes/render_ui.json"));
    GameObject& sprite = g->createObject("Under the corner");
    auto& sr = sprite.addComponent<SpriteRenderer>();
    sr.sortingOrder = 1000;
    sr.size = {10, 10};
    sr.color = Color::red();
    sr.picture = {"square", fixture("pictures/square.svg")};
    auto shot = drawFrame(*g, "over");
    EXPECT_EQ(shot->rgb(538, 958), kGreen);
    EXPECT_EQ(shot->rgb(270, 480), kRed);
}

} // namespace
} // namespace pf::test
