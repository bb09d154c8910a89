#pragma once
// Shared by the drawing suites: a registry with a recorder behaviour, headless frames drawn off-screen
// and read back pixel by pixel, and pointer gestures fed through the game's input.
#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_image.h>

#include <memory>
#include <string>

#include "engine/FieldCodecs.h"
#include "engine/render/Renderer.h"
#include "tests/TestGame.h"

namespace pf::test {

/// Logs pointer presses on its collider and the text its operation is called with.
class Recorder : public Behaviour {
  public:
    std::string label = "rec";
    void onPointerDown() override { game().log().write(label + " down"); }
    void onPointerUp() override { game().log().write(label + " up"); }
    void Say(const std::string& what) { game().log().write(label + " say " + what); }
    void Ping() { game().log().write(label + " ping"); }
};

inline const Registry& drawingRegistry() {
    static const Registry r = [] {
        Registry reg;
        registerGameBehaviours(reg);
        registerTestBehaviours(reg);
        reg.add<Recorder>("Recorder")
            .field("label", &Recorder::label)
            .op("Say", &Recorder::Say)
            .op("Ping", &Recorder::Ping);
        return reg;
    }();
    return r;
}

inline std::unique_ptr<Game> makeDrawingGame(int w = 540, int h = 960, uint64_t seed = 1) {
    GameOptions o;
    o.seed = seed;
    o.assetsDir = PINFALL_FIXTURES;
    o.screenWidth = w;
    o.screenHeight = h;
    auto g = std::make_unique<Game>(drawingRegistry(), o);
    g->setErrorSink([](const std::string& m) { ADD_FAILURE() << "game error: " << m; });
    return g;
}

/// A frame read back from its PNG; pixels addressed as the game counts them (y up from the bottom).
class Shot {
  public:
    explicit Shot(const std::string& png) {
        SDL_Surface* s = IMG_Load(png.c_str());
        if (s) {
            surface_ = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_ARGB8888, 0);
            SDL_FreeSurface(s);
        }
    }
    ~Shot() {
        if (surface_) SDL_FreeSurface(surface_);
    }
    Shot(const Shot&) = delete;
    Shot& operator=(const Shot&) = delete;
    [[nodiscard]] bool ok() const { return surface_ != nullptr; }
    [[nodiscard]] int width() const { return surface_ ? surface_->w : 0; }
    [[nodiscard]] int height() const { return surface_ ? surface_->h : 0; }
    /// 0xRRGGBB at (x, y), y counted up from the bottom.
    [[nodiscard]] uint32_t rgb(int x, int y) const {
        if (!surface_ || x < 0 || y < 0 || x >= surface_->w || y >= surface_->h) return 0xdeadbe;
        int row = surface_->h - 1 - y;
        auto* p = static_cast<const uint32_t*>(surface_->pixels) + row * (surface_->pitch / 4) + x;
        return *p & 0xffffffu;
    }
    [[nodiscard]] uint32_t rgb(Vec2 p) const { return rgb(static_cast<int>(p.x), static_cast<int>(p.y)); }

  private:
    SDL_Surface* surface_ = nullptr;
};

/// Draws one frame of `g` off-screen and reads it back.
inline std::unique_ptr<Shot> drawFrame(Game& g, const std::string& name) {
    auto drawer = Renderer::createOffscreen(g);
    g.setDrawer(drawer.get());
    std::string path = testing::TempDir() + "/pinfall_" + name + ".png";
    g.requestScreenCapture(path);
    g.input().beginFrame();
    g.frame(1.0f / 60.0f);
    g.setDrawer(nullptr);
    return std::make_unique<Shot>(path);
}

inline void press(Game& g, Vec2 at) {
    g.input().beginFrame();
    g.input().pointerDown(at);
    g.frame(1.0f / 60.0f);
}

inline void moveTo(Game& g, Vec2 at) {
    g.input().beginFrame();
    g.input().pointerMove(at);
    g.frame(1.0f / 60.0f);
}

inline void release(Game& g, Vec2 at) {
    g.input().beginFrame();
    g.input().pointerUp(at);
    g.frame(1.0f / 60.0f);
}

inline void tap(Game& g, Vec2 at) {
    press(g, at);
    release(g, at);
}

/// A press at `from`, `steps` frames of movement to `to`, and a release there.
inline void dragPointer(Game& g, Vec2 from, Vec2 to, int steps) {
    press(g, from);
    for (int i = 1; i <= steps; ++i)
        moveTo(g, lerp(from, to, static_cast<float>(i) / steps));
    release(g, to);
}

} // namespace pf::test
