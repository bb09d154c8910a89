/*
 * Opens an SDL window, builds a Game and plays it in real time until the window closes or the game
 * asks to quit. Each pass of the loop feeds the pending SDL events to the game's Input, measures
 * the time since the last pass, runs one frame and presents it. ScreenMapping holds the letterbox
 * that drawing and pointer positions share, so it is refreshed before the first scene and when the
 * window's size changes. Ads are offered left presses and the back key ahead of the game, and two
 * flags keep the matching releases from the game as well.
 */
#include "app/WindowRunner.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>

#include <SDL.h>

#include "app/GameBehaviours.h"
#include "app/Startup.h"
#include "engine/Game.h"
#include "engine/SceneLoader.h"
#include "engine/audio/AudioSystem.h"
#include "engine/platform/AdSdk.h"
#include "engine/platform/Platform.h"
#include "engine/render/AdOverlay.h"
#include "engine/render/Renderer.h"

namespace pf {

namespace {

constexpr int kWindowWidth = 540;
constexpr int kWindowHeight = 960;
// A stall (a dragged window, a breakpoint) must not turn into one huge step of the game.
constexpr float kMaxFrameTime = 0.1f;

// Owns the window, its renderer and the running SDL library. The renderer goes before the window
// it draws in and SDL_Quit comes last; a member still null after a failed creation is passed over.
struct Window {
    SDL_Window* window = nullptr;
    SDL_Renderer* renderer = nullptr;
    ~Window() {
        if (renderer) SDL_DestroyRenderer(renderer);
        if (window) SDL_DestroyWindow(window);
        SDL_Quit();
    }
};

// Returns false and leaves out untouched for a key the game does not use. Escape and the Android
// back key give the same Key, so two physical keys can press one game key.
bool keyOf(SDL_Keycode k, Key& out) {
    switch (k) {
    case SDLK_ESCAPE:
    case SDLK_AC_BACK:
        out = Key::Escape;
        return true;
    case SDLK_d:
        out = Key::D;
        return true;
    case SDLK_DELETE:
        out = Key::Delete;
        return true;
    default:
        return false;
    }
}

// The game's screen is the letterboxed 9:16 part of the window, counted from its bottom left.
class ScreenMapping {
  public:
    // Mouse events count in window units and drawing in output pixels, which can differ on a
    // scaled display. A width of 540 units and 1080 pixels gives a ratio of 2; a zero size gives 1
    // instead of a division by zero.
    void update(SDL_Window* w, SDL_Renderer* r, Game& game, Renderer& drawer) {
        int ww = 0, wh = 0, ow = 0, oh = 0;
        SDL_GetWindowSize(w, &ww, &wh);
        SDL_GetRendererOutputSize(r, &ow, &oh);
        pixelX_ = ww > 0 ? static_cast<float>(ow) / ww : 1.0f;
        pixelY_ = wh > 0 ? static_cast<float>(oh) / wh : 1.0f;
        view_ = Renderer::letterbox(ow, oh);
        drawer.setViewport(view_.x, view_.y, view_.w, view_.h);
        game.setScreenSize(view_.w, view_.h);
    }
    // Scales to pixels, takes off the bars and flips y, since SDL counts down from the top. With
    // ratios of 2 and a 1080 × 1920 view at 0, 0, the mouse at 100, 100 becomes 200, 1720. A point
    // on the left bar gets a negative x.
    [[nodiscard]] Vec2 toScreen(int x, int y) const {
        float px = static_cast<float>(x) * pixelX_, py = static_cast<float>(y) * pixelY_;
        return {px - static_cast<float>(view_.x),
                static_cast<float>(view_.h) - (py - static_cast<float>(view_.y))};
    }

  private:
    Renderer::Viewport view_{0, 0, kWindowWidth, kWindowHeight};
    float pixelX_ = 1, pixelY_ = 1;
};

} // namespace

// Returns 2 when the window or the game cannot be set up, 1 when the start scene raises a
// LoadError, 3 when errors were reported or a screenshot was missed, else 0. The order of the
// locals counts: win is declared before game and drawer, so its renderer outlives both.
int runWindow(const RunOptions& o) {
    // Touches arrive as the mouse events SDL makes of them; the finger events would be the same presses
    // twice.
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "1");
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        std::fprintf(stderr,
                     "error: cannot open a window (%s); run with --headless for play without a display\n",
                     SDL_GetError());
        return 2;
    }
    // Declared once SDL_Init has succeeded, so each later return shuts SDL down through its
    // destructor.
    Window win;
    // Without a display SDL falls back to drivers that show nothing; a window nobody sees is no play.
    const char* driver = SDL_GetCurrentVideoDriver();
    const std::string name = driver ? driver : "";
    // A driver named in SDL_VIDEODRIVER is a deliberate choice and passes, even "dummy"; the three
    // names are refused when SDL picked them by itself.
    if (!SDL_getenv("SDL_VIDEODRIVER") && (name == "offscreen" || name == "dummy" || name == "evdev")) {
        std::fprintf(
            stderr,
            "error: there is no display to open a window on; run with --headless for play without one\n");
        return 2;
    }
    win.window = SDL_CreateWindow("Pinfall", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, kWindowWidth,
                                  kWindowHeight, SDL_WINDOW_RESIZABLE);
    if (!win.window) {
        std::fprintf(stderr,
                     "error: cannot open a window (%s); run with --headless for play without a display\n",
                     SDL_GetError());
        return 2;
    }
    win.renderer = SDL_CreateRenderer(win.window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
    if (!win.renderer) win.renderer = SDL_CreateRenderer(win.window, -1, SDL_RENDERER_SOFTWARE);
    if (!win.renderer) {
        std::fprintf(stderr, "error: cannot draw in the window (%s); run with --headless\n", SDL_GetError());
        return 2;
    }
    SDL_RendererInfo info{};
    SDL_GetRendererInfo(win.renderer, &info);
    // Read from the renderer that was really made, since the software fallback does not ask for
    // vsync. A failed query leaves the zeroed info, which counts as no vsync, and the loop then
    // paces itself.
    const bool vsync = (info.flags & SDL_RENDERER_PRESENTVSYNC) != 0;

    Registry registry;
    registerGameBehaviours(registry);
    GameOptions go;
    if (!o.assetsDir.empty()) go.assetsDir = o.assetsDir;
    go.seed = o.seed;
    go.noAds = o.noAds;
    go.screenWidth = kWindowWidth;
    go.screenHeight = kWindowHeight;
    std::unique_ptr<Game> game;
    try {
        go.settingsPath = settingsPathFor(o.dataDir);
        go.dataDir = std::filesystem::path(go.settingsPath).parent_path().string();
        game = std::make_unique<Game>(registry, go);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "error: %s\n", e.what());
        return 2;
    }
    game->log().setSink([](const std::string& line) {
        std::fwrite(line.data(), 1, line.size(), stdout);
        std::fputc('\n', stdout);
        std::fflush(stdout);
    });
    // Counted through a reference in the sink, so this must outlive the game; a count above zero
    // turns the exit code into 3.
    int errors = 0;
    game->setErrorSink([&errors](const std::string& m) {
        ++errors;
        std::fprintf(stderr, "error: %s\n", m.c_str());
    });

    // Sound: the audio system owns its device; a missing one leaves the game silent, not stopped.
    if (std::string err = game->audio().openDevice(); !err.empty())
        std::fprintf(stderr, "warning: no sound: %s\n", err.c_str());

    Renderer drawer(win.renderer, win.window);
    ScreenMapping mapping;
    // Done before startGame, so the first scene already sees the real drawable size and not the
    // one assumed in the options.
    mapping.update(win.window, win.renderer, *game, drawer);
    game->setDrawer(&drawer);

    try {
        startGame(*game, o.scene);
    } catch (const LoadError& e) {
        std::fprintf(stderr, "error: %s\n", e.what());
        return 1;
    }

    // Starts true when no screenshot was asked for, which also silences the check after the loop.
    bool shotTaken = o.screenshot.empty();
    Uint64 last = SDL_GetPerformanceCounter();
    const double freq = static_cast<double>(SDL_GetPerformanceFrequency());
    bool running = true;
    bool adPress = false; // the press being held went to an ad, so its release does too
    bool adBackKey = false; // likewise the back key that closed a card
    while (running && !game->quitRequested()) {
        Input& in = game->input();
        // The order matters: begin the input's frame, pour in the events, then run the game's
        // frame on them.
        in.beginFrame();
        SDL_Event e;
        while (SDL_PollEvent(&e)) {
            switch (e.type) {
            case SDL_QUIT:
                running = false;
                break;
            case SDL_WINDOWEVENT:
                if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED)
                    mapping.update(win.window, win.renderer, *game, drawer);
                break;
            case SDL_MOUSEBUTTONDOWN:
                // A shown ad card or the banner takes the press before the game sees it.
                if (e.button.button == SDL_BUTTON_LEFT) {
                    Vec2 at = mapping.toScreen(e.button.x, e.button.y);
                    // A press while the game already holds the pointer is not offered to the ads,
                    // so the game gets the release it is waiting for. A press an ad takes sets
                    // adPress, and the next left release is dropped, as the game never saw it
                    // begin.
                    if (!in.pointerHeld() && AdOverlay::takesPress(*game, at)) adPress = true;
                    else in.pointerDown(at);
                }
                break;
            case SDL_MOUSEMOTION:
                in.pointerMove(mapping.toScreen(e.motion.x, e.motion.y));
                break;
            case SDL_MOUSEBUTTONUP:
                if (e.button.button == SDL_BUTTON_LEFT) {
                    if (adPress) adPress = false;
                    else in.pointerUp(mapping.toScreen(e.button.x, e.button.y));
                }
                break;
            // A flipped wheel has its sign turned back, so a preciseY of 1 arrives as -1. hasAds
            // is asked first, so ads() is not touched on a platform without them.
            case SDL_MOUSEWHEEL:
                // A card on screen takes the wheel as it takes presses.
                if (!(game->platform().hasAds() && (game->ads().interstitialShowing() || game->ads().rewardedVideoShowing())))
                    in.wheelTurned(e.wheel.preciseY * (e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -1.0f : 1.0f));
                break;
            case SDL_KEYDOWN:
                if (Key k; !e.key.repeat && keyOf(e.key.keysym.sym, k)) {
                    // Key repeats are ignored. While adBackKey is set, a further Escape press,
                    // such as the back key pressed with Escape still down, is dropped too; the
                    // first release clears the flag.
                    if (k == Key::Escape && !in.keyHeld(k) && AdOverlay::takesBackKey(*game)) adBackKey = true;
                    else if (!(k == Key::Escape && adBackKey)) in.keyDown(k);
                }
                break;
            case SDL_KEYUP:
                if (Key k; keyOf(e.key.keysym.sym, k)) {
                    if (k == Key::Escape && adBackKey) adBackKey = false;
                    else in.keyUp(k);
                }
                break;
            default:
                break;
            }
        }
        if (!running) break;
        Uint64 now = SDL_GetPerformanceCounter();
        // The lower bound keeps a zero step from the game when two clock readings are equal. A
        // frame of 1/60 s passes unchanged, and a stall of 2 s counts as 0.1 s.
        float dt =
            std::clamp(static_cast<float>(static_cast<double>(now - last) / freq), 1e-4f, kMaxFrameTime);
        last = now;
        // Compares the time the coming frame will reach: at 0.99 s with a step of 0.02 s, a
        // capture set for 1 s is requested now, ahead of the frame call.
        if (!shotTaken && game->time().unscaledTime + dt >= o.screenshotAt.value_or(0.0)) {
            game->requestScreenCapture(o.screenshot);
            shotTaken = true;
        }
        game->frame(dt);
        SDL_RenderPresent(win.renderer);
        // Without vsync the rest of a 16 ms slot is slept away: 5 ms of work leaves 11 ms, and 20
        // ms leaves none. The sleep falls into the next dt.
        if (!vsync)
            SDL_Delay(static_cast<Uint32>(std::max(
                0.0, 16.0 - static_cast<double>(SDL_GetPerformanceCounter() - now) / freq * 1000.0)));
    }
    // The drawer is detached and the game destroyed while the drawer, the error counter and the
    // SDL renderer still exist.
    game->setDrawer(nullptr);
    game.reset();
    if (!shotTaken) {
        std::fprintf(stderr, "error: --screenshot: the window closed before the frame to capture\n");
        ++errors;
    }
    return errors > 0 ? 3 : 0;
}

} // namespace pf
