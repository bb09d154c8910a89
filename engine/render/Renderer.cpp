/*
 * Draws the game either into a window through the caller's SDL renderer, or into a surface of its
 * own with a software renderer over it; `window_` and `target_` tell the two apart. The drawers
 * share one `Painter` bound to that target, so a change of the off-screen size remakes the
 * surface, the renderer and the painter together. A frame goes through `drawFrame`, which fits the
 * size, draws the scene back to front and ends the painter's frame. `sceneLoaded` prepares
 * pictures beforehand and, off screen, draws the scene once ahead of the first frame.
 */
#include "engine/render/Renderer.h"

#include <cmath>
#include <stdexcept>

#include <SDL.h>
#include <SDL_image.h>

#include "engine/Camera.h"
#include "engine/physics/Physics2D.h"
#include "engine/render/AdOverlay.h"
#include "engine/render/CanvasDrawer.h"
#include "engine/render/NoticeOverlay.h"
#include "engine/render/Painter.h"
#include "engine/render/StoreNotice.h"
#include "engine/render/WorldDrawer.h"

namespace pf {

// The private constructor makes no painter; `makeOffscreen` does, so the object is usable only
// after that call. `std::make_unique` could not reach the private constructor.
std::unique_ptr<Renderer> Renderer::createOffscreen(Game& game) {
    std::unique_ptr<Renderer> r(new Renderer());
    r->makeOffscreen(game.screenWidth(), game.screenHeight());
    return r;
}

Renderer::Renderer(SDL_Renderer* renderer, SDL_Window* window) : renderer_(renderer), window_(window) {
    makeDrawers();
}

// Drawers hold the painter and the painter holds the renderer and target, so they are let go in
// that order. Left to the members' own destruction, they would outlive what `dropOffscreen` frees.
Renderer::~Renderer() {
    notices_.reset();
    ads_.reset();
    canvases_.reset();
    world_.reset();
    painter_.reset();
    dropOffscreen();
}

void Renderer::makeOffscreen(int w, int h) {
    // The painter takes its own count with it, so the count is added to the running total before
    // the painter goes.
    if (painter_) mismatched_ += painter_->mismatchedPixels();
    notices_.reset();
    canvases_.reset();
    world_.reset();
    painter_.reset();
    dropOffscreen();
    target_ = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!target_)
        throw std::runtime_error(std::string("cannot make an off-screen surface: ") + SDL_GetError());
    renderer_ = SDL_CreateSoftwareRenderer(target_);
    if (!renderer_) {
        // Freed and set to null before the throw, so that `dropOffscreen` cannot free the surface
        // a second time.
        SDL_FreeSurface(target_);
        target_ = nullptr;
        throw std::runtime_error(std::string("cannot make the software renderer: ") + SDL_GetError());
    }
    ownsRenderer_ = true;
    viewX_ = viewY_ = 0;
    viewW_ = w;
    viewH_ = h;
    makeDrawers();
}

void Renderer::dropOffscreen() {
    // The software renderer draws into `target_`, so it goes before the surface. A window's
    // renderer belongs to the caller and is left alone. The pointers end up null, so a second call
    // does nothing.
    if (ownsRenderer_ && renderer_) SDL_DestroyRenderer(renderer_);
    if (ownsRenderer_) renderer_ = nullptr;
    ownsRenderer_ = false;
    if (target_) SDL_FreeSurface(target_);
    target_ = nullptr;
}

void Renderer::makeDrawers() {
    // Off screen, the frame is drawn by our own code straight into the target.
    painter_ = std::make_unique<Painter>(renderer_, target_);
    painter_->pictures().setBudgeted(window_ != nullptr);
    // Handed on from the member, so checking stays on when a new size brings a new painter.
    painter_->setChecked(checked_);
    world_ = std::make_unique<WorldDrawer>(*painter_);
    canvases_ = std::make_unique<CanvasDrawer>(*painter_);
    if (window_) ads_ = std::make_unique<AdOverlay>(*painter_);
    storeNotice_ = std::make_unique<StoreNotice>(*painter_);
    notices_ = std::make_unique<NoticeOverlay>(*painter_);
}

void Renderer::setViewport(int x, int y, int w, int h) {
    viewX_ = x;
    viewY_ = y;
    viewW_ = w;
    viewH_ = h;
}

// Takes the full width first and falls back to the full height when that is too tall. A 1920 ×
// 1080 window would need a height of 3413, so it gets 608 × 1080 at x = 656; a 1080 × 2400 window
// gets 1080 × 1920 at y = 240. Sizes below 1 count as 1, so neither side comes out empty.
Renderer::Viewport Renderer::letterbox(int ww, int wh) {
    ww = std::max(1, ww);
    wh = std::max(1, wh);
    // 9:16, as wide as fits.
    int w = ww, h = static_cast<int>(std::lround(ww * 16.0 / 9.0));
    if (h > wh) {
        h = wh;
        w = std::max(1, static_cast<int>(std::lround(wh * 9.0 / 16.0)));
    }
    return {(ww - w) / 2, (wh - h) / 2, w, h};
}

size_t Renderer::cachedTextures() const {
    return painter_ ? painter_->pictures().size() + painter_->texts().size() : 0;
}

void Renderer::setChecked(bool on) {
    checked_ = on;
    painter_->setChecked(on);
}

long Renderer::mismatchedPixels() const {
    return mismatched_ + painter_->mismatchedPixels();
}

long Renderer::redrawnPixels() const {
    return painter_->lastRedrawn();
}

void Renderer::drawFrame(Game& game) {
    if (target_ && (target_->w != game.screenWidth() || target_->h != game.screenHeight()))
        makeOffscreen(game.screenWidth(), game.screenHeight());
    // Off screen the view follows the game's size; in a window it stays as `setViewport` left it.
    if (!window_) {
        viewW_ = game.screenWidth();
        viewH_ = game.screenHeight();
    }
    if (window_) {
        // A display may run faster than the physics: bodies are drawn between their steps.
        game.physics().keepStepStarts(true);
        world_->setInterpolated(true);
    }
    drawScene(game);
    painter_->endFrame();
}

void Renderer::drawScene(Game& game) {
    Color bg = Color::black();
    // Without a main camera the background stays black.
    if (Camera* cam = game.mainCamera()) bg = cam->background;
    if (target_) {
        painter_->setClip(nullptr);
        painter_->clear(bg);
    } else {
        clearWindow(bg);
    }
    // Later drawers cover earlier ones: the UI lies over the world, and notices come last, on top
    // of everything.
    world_->draw(game);
    canvases_->draw(game);
    if (ads_) ads_->draw(game, viewW_, viewH_);
    storeNotice_->draw(game, viewW_, viewH_);
    notices_->draw(game, viewW_, viewH_);
}

void Renderer::sceneLoaded(Game& game) {
    // The size is settled before anything is prepared, because `makeOffscreen` throws away the
    // painter and the pictures it holds.
    if (target_ && (target_->w != game.screenWidth() || target_->h != game.screenHeight()))
        makeOffscreen(game.screenWidth(), game.screenHeight());
    painter_->pictures().releasePrepared();
    painter_->texts().releasePrepared();
    world_->prepare(game);
    canvases_->prepare(game);
    if (target_) {
        // The scene as it stands drawn into the kept frame (not a frame: nothing is shown and no frame
        // passes), so that the first frame draws again only what its first moment changes.
        viewW_ = game.screenWidth();
        viewH_ = game.screenHeight();
        drawScene(game);
        painter_->drawAhead();
    }
}

void Renderer::clearWindow(Color bg) {
    SDL_Color b = StripMesh::toSdl(bg);
    int outW = 0, outH = 0;
    SDL_GetRendererOutputSize(renderer_, &outW, &outH);
    SDL_RenderSetViewport(renderer_, nullptr);
    SDL_RenderSetClipRect(renderer_, nullptr);
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
    SDL_Rect view{viewX_, viewY_, viewW_, viewH_};
    // The game's screen fills the output, so one clear in the camera's colour is enough. Both
    // branches leave the viewport on the game's screen, so later drawing has its origin at that
    // screen's corner.
    if (viewX_ == 0 && viewY_ == 0 && viewW_ >= outW && viewH_ >= outH) {
        SDL_SetRenderDrawColor(renderer_, b.r, b.g, b.b, 255);
        SDL_RenderClear(renderer_);
        SDL_RenderSetViewport(renderer_, &view);
    } else {
        // Letterbox bars black, the game's screen in the camera's colour.
        SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
        SDL_RenderClear(renderer_);
        SDL_RenderSetViewport(renderer_, &view);
        SDL_SetRenderDrawColor(renderer_, b.r, b.g, b.b, 255);
        // Starts at 0, 0 because a fill is measured from the viewport set just above, not from the
        // window.
        SDL_Rect all{0, 0, viewW_, viewH_};
        SDL_RenderFillRect(renderer_, &all);
    }
}

std::string Renderer::capture(const std::string& pngPath) {
    if (target_) {
        if (IMG_SavePNG(target_, pngPath.c_str()) != 0) return IMG_GetError();
        return {};
    }
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, viewW_, viewH_, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!s) return SDL_GetError();
    SDL_Rect r{0, 0, viewW_, viewH_};
    // The message is copied here before the surface is freed; success leaves it empty.
    std::string err;
    if (SDL_RenderReadPixels(renderer_, &r, SDL_PIXELFORMAT_ARGB8888, s->pixels, s->pitch) != 0)
        err = SDL_GetError();
    else if (IMG_SavePNG(s, pngPath.c_str()) != 0)
        err = IMG_GetError();
    SDL_FreeSurface(s);
    return err;
}

} // namespace pf
