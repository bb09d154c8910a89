// One frame of a demo-like scene drawn with SDL's software renderer at 1080 × 1920: about 200 sprites,
// 10 line strips, 3 particle effects and a full UI canvas. The goal is under 8 ms a frame.
#include <chrono>
#include <string>

#include <benchmark/benchmark.h>

#include "bench/BenchRegistry.h"
#include "engine/Camera.h"
#include "engine/Game.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Renderer.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/TextMesh.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIButton.h"
#include "engine/ui/UIImage.h"
#include "engine/ui/UIText.h"

namespace pf {
namespace {

// The name serves twice, as the reference's first member and as the file's stem, so
// picture("star") points at pictures/star.svg under the default assets folder.
PictureRef picture(const std::string& name) {
    return {name, std::string(PINFALL_DEFAULT_ASSETS) + "/pictures/" + name + ".svg"};
}

// Makes a named child of the parent and pins both anchors to one point, so pos is an offset from
// that point. The rectangle is returned, and callers go back through gameObject() to hang an
// image, a button or a text on the same object.
RectTransform& uiRect(Game& g, GameObject& parent, const std::string& name, Vec2 anchor, Vec2 pos,
                      Vec2 size) {
    GameObject& o = g.createObject(name, &parent);
    auto& rt = o.addComponent<RectTransform>();
    rt.anchorMin = rt.anchorMax = anchor;
    rt.anchoredPosition = pos;
    rt.sizeDelta = size;
    return rt;
}

void buildScene(Game& g) {
    // The camera is tagged as well as named, and keepOnly leaves it enabled for every part.
    GameObject& cam = g.createObject("Main Camera");
    cam.setTag("MainCamera");
    cam.addComponent<Camera>();
    const char* pictures[] = {"ball", "pin", "box", "star", "tin_1", "ball_2"};
    for (int i = 0; i < 200; ++i) {
        // The sprites fill a grid of 20 columns by 10 rows: sprite 47 is in column 7, row 2, at
        // (-0.68, -2.7). Columns are 0.26 apart and sprites 0.5 wide, so neighbours in a row
        // overlap and pixels are covered more than once.
        GameObject& o = g.createObject("Sprite " + std::to_string(i));
        o.setPosition(
            {-2.5f + static_cast<float>(i % 20) * 0.26f, -4.5f + static_cast<float>(i / 20) * 0.9f, 0});
        // Every fourth one is turned, as knocked-over pins and tumbling boxes are.
        if (i % 4 == 0) o.setLocalEulerAngles({0, 0, static_cast<float>(i * 7 % 360)});
        auto& s = o.addComponent<SpriteRenderer>();
        s.picture = picture(pictures[i % 6]);
        s.size = {0.5f, 0.5f};
        // Six is a multiple of three, so a picture keeps one order throughout: ball and star 0,
        // pin and tin_1 1, box and ball_2 2. Changing the number of pictures changes this, and the
        // 6 above must follow it.
        s.sortingOrder = i % 3;
    }
    for (int i = 0; i < 10; ++i) {
        auto& l = g.createObject("Strip " + std::to_string(i)).addComponent<LineRenderer>();
        for (int k = 0; k < 12; ++k)
            l.positions.push_back({-2.5f + k * 0.45f, -3.5f + i * 0.75f + (k % 2) * 0.3f, 0});
        // Half of them opaque (ropes, bands), half fading out (aim lines).
        l.startWidth = 0.12f;
        l.endWidth = 0.04f;
        if (i % 2)
            l.endColor = {1, 1, 1, 0.2f};
        else
            l.startColor = l.endColor = {0.4f, 0.25f, 0.1f, 1};
        // Even strips, the opaque ones, get the round caps; the fading ones do without.
        l.roundCaps = i % 2 == 0;
    }
    for (int i = 0; i < 3; ++i) {
        GameObject& o = g.createObject("Particles " + std::to_string(i));
        o.setPosition({-1.5f + i * 1.5f, 0, 0});
        auto& p = o.addComponent<ParticleSystem>();
        p.loop = true;
        // At 100 a second and a life of one second, each effect levels off near 100 live
        // particles, about 300 for the three.
        p.rateOverTime = 100;
        p.startLifetime = 1;
        p.startSize = 0.12f;
        if (i == 2) p.picture = picture("star");
    }
    g.createObject("Title").addComponent<TextMesh>().text = "Level 42";

    GameObject& canvas = g.createObject("Canvas");
    canvas.addComponent<Canvas>();
    auto& panel = uiRect(g, canvas, "Panel", {0.5f, 0.5f}, {0, 0}, {900, 700});
    panel.gameObject().addComponent<UIImage>().picture = picture("panel");
    for (int i = 0; i < 3; ++i)
        uiRect(g, panel.gameObject(), "Star", {0.5f, 0.5f}, {-220.0f + i * 220, 60}, {180, 180})
            .gameObject()
            .addComponent<UIImage>()
            .picture = picture("star");
    for (int i = 0; i < 3; ++i) {
        auto& b =
            uiRect(g, panel.gameObject(), "Button", {0.5f, 0.5f}, {-280.0f + i * 280, -220}, {240, 110});
        b.gameObject().addComponent<UIImage>().picture = picture("button");
        b.gameObject().addComponent<UIButton>();
        auto& t = uiRect(g, b.gameObject(), "Text", {0.5f, 0.5f}, {0, 6}, {240, 110})
                      .gameObject()
                      .addComponent<UIText>();
        t.text = i == 0 ? "Retry" : (i == 1 ? "Menu" : "Next");
        t.bold = true;
    }
    for (int i = 0; i < 4; ++i) {
        // Odd texts hang from the top right corner and even ones from the top left, two to a side:
        // i = 3 lands on the right at y = -60 - 80 = -140.
        auto& t = uiRect(g, canvas, "Hud", {i % 2 ? 1.0f : 0.0f, 1},
                         {i % 2 ? -200.0f : 200.0f, -60.0f - (i / 2) * 80}, {360, 70})
                      .gameObject()
                      .addComponent<UIText>();
        t.text = "Balls 3 / Level " + std::to_string(i + 1);
        t.fontSize = 44;
    }
    auto& bar = uiRect(g, canvas, "Bar", {0.5f, 0}, {0, 60}, {1080, 120});
    bar.gameObject().addComponent<UIImage>().color = {0, 0, 0, 0.4f};
}

// What to keep of the scene, to see where a frame's time goes.
enum Part { All, Background, Sprites, Strips, Particles, Ui };

// Narrows the built scene to one part by disabling components, so the objects themselves stay.
// Background matches none of the kinds and leaves just the camera.
void keepOnly(Game& g, Part part) {
    if (part == All) return;
    g.forEachObject([&](GameObject& o) {
        for (auto& c : o.components()) {
            bool keep = (part == Sprites &&
                         (dynamic_cast<SpriteRenderer*>(c.get()) || dynamic_cast<TextMesh*>(c.get()))) ||
                        (part == Strips && dynamic_cast<LineRenderer*>(c.get())) ||
                        (part == Particles && dynamic_cast<ParticleSystem*>(c.get())) ||
                        dynamic_cast<Camera*>(c.get());
            // Anything under the canvas is passed over here, because the interface is switched as
            // a whole below.
            if (!keep && !dynamic_cast<Canvas*>(c.get()) && !o.getComponentInParent<Canvas>())
                c->setEnabled(false);
        }
    });
    // The lookup depends on the name buildScene gave the canvas.
    if (part != Ui) g.find("Canvas")->setActive(false);
}

void BM_DemoFrameSoftware1080x1920(benchmark::State& state) {
    GameOptions o;
    o.screenWidth = 1080;
    o.screenHeight = 1920;
    Game g(benchRegistry(), o);
    buildScene(g);
    keepOnly(g, static_cast<Part>(state.range(0)));
    // The drawer is not handed to the game, so each drawFrame call is made by hand after the frame
    // it shows.
    auto drawer = Renderer::createOffscreen(g);
    // Particles up to their steady count, textures made.
    for (int i = 0; i < 90; ++i)
        g.frame(1 / 60.0f);
    // The first draw is made before the clock starts, which keeps one-time work out of the mean.
    // The 90 frames above cover 1.5 seconds, longer than a particle lives.
    drawer->drawFrame(g);
    auto start = std::chrono::steady_clock::now();
    for (auto _ : state) {
        g.frame(1 / 60.0f);
        drawer->drawFrame(g);
    }
    // Wall time of the game's frame and its drawing together, averaged over the iterations. The
    // lower bound of 1 avoids dividing by zero.
    double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count() /
                static_cast<double>(std::max<benchmark::IterationCount>(1, state.iterations()));
    state.counters["ms_per_frame"] = ms;
    state.counters["textures"] = static_cast<double>(drawer->cachedTextures());
}
BENCHMARK(BM_DemoFrameSoftware1080x1920)
    ->ArgName("part")
    ->Arg(All)
    ->Arg(Background)
    ->Arg(Sprites)
    ->Arg(Strips)
    ->Arg(Particles)
    ->Arg(Ui)
    ->Unit(benchmark::kMillisecond);

} // namespace
} // namespace pf

BENCHMARK_MAIN();
