#include "engine/render/PictureTextures.h"

#include <cmath>
#include <fstream>
#include <sstream>

#include <SDL.h>
#include <SDL_image.h>

namespace pf {

namespace {

// Rounds a scale up to the next quarter octave.
int scaleStep(float scale) { return static_cast<int>(std::ceil(std::log2(std::max(scale, 1e-4f)) * 4.0f - 1e-3f)); }
float stepScale(int step) { return std::exp2(static_cast<float>(step) / 4.0f); }

SDL_Surface* rasterise(const std::string& path, int w, int h) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return nullptr;
    std::stringstream ss;
    ss << in.rdbuf();
    std::string text = ss.str();
    SDL_RWops* rw = SDL_RWFromConstMem(text.data(), static_cast<int>(text.size()));
    if (!rw) return nullptr;
    SDL_Surface* s = IMG_LoadSizedSVG_RW(rw, w, h);
    SDL_RWclose(rw);
    return s;
}

SDL_Surface* makeDot(int d) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, d, d, 32, SDL_PIXELFORMAT_RGBA32);
    if (!s) return nullptr;
    float r = d * 0.5f;
    auto* px = static_cast<uint8_t*>(s->pixels);
    for (int y = 0; y < d; ++y)
        for (int x = 0; x < d; ++x) {
            float dx = x + 0.5f - r, dy = y + 0.5f - r;
            float a = clamp01(r - std::sqrt(dx * dx + dy * dy) + 0.5f);
            uint8_t* p = px + y * s->pitch + x * 4;
            p[0] = p[1] = p[2] = 255;
            p[3] = static_cast<uint8_t>(std::lround(a * 255.0f));
        }
    return s;
}

} // namespace

PictureTextures::~PictureTextures() {
    for (auto& [k, e] : cache_)
        if (e.image.texture) SDL_DestroyTexture(e.image.texture);
}

PictureTextures::Image PictureTextures::picture(const std::string& path, Vec2 natural, Vec2 pixels) {
    if (natural.x <= 0 || natural.y <= 0) return {};
    float need = std::max(std::abs(pixels.x) / natural.x, std::abs(pixels.y) / natural.y);
    int step = scaleStep(need);
    // Nothing is drawn bigger than a few screens; keeps a runaway scale from a huge raster.
    float scale = std::min(stepScale(step), 4096.0f / std::max(natural.x, natural.y));
    auto key = std::make_pair(path, step);
    auto it = cache_.find(key);
    if (it == cache_.end()) {
        Entry e;
        int w = std::max(1, static_cast<int>(std::ceil(natural.x * scale)));
        int h = std::max(1, static_cast<int>(std::ceil(natural.y * scale)));
        if (SDL_Surface* s = rasterise(path, w, h)) {
            e.image = {SDL_CreateTextureFromSurface(renderer_, s), s->w, s->h};
            SDL_FreeSurface(s);
            if (e.image.texture) {
                SDL_SetTextureBlendMode(e.image.texture, SDL_BLENDMODE_BLEND);
                SDL_SetTextureScaleMode(e.image.texture, SDL_ScaleModeLinear);
            }
        }
        it = cache_.emplace(key, e).first;
    }
    it->second.used = frame_;
    return it->second.image;
}

PictureTextures::Image PictureTextures::dot(float diameter) {
    int step = scaleStep(std::max(diameter, 2.0f));
    int d = std::clamp(static_cast<int>(std::ceil(stepScale(step))), 2, 1024);
    auto key = std::make_pair(std::string(), step);
    auto it = cache_.find(key);
    if (it == cache_.end()) {
        Entry e;
        if (SDL_Surface* s = makeDot(d)) {
            e.image = {SDL_CreateTextureFromSurface(renderer_, s), d, d};
            SDL_FreeSurface(s);
            if (e.image.texture) {
                SDL_SetTextureBlendMode(e.image.texture, SDL_BLENDMODE_BLEND);
                SDL_SetTextureScaleMode(e.image.texture, SDL_ScaleModeLinear);
            }
        }
        it = cache_.emplace(key, e).first;
    }
    it->second.used = frame_;
    return it->second.image;
}

void PictureTextures::endFrame(int frames) {
    ++frame_;
    for (auto it = cache_.begin(); it != cache_.end();) {
        if (frame_ - it->second.used > static_cast<uint64_t>(frames)) {
            if (it->second.image.texture) SDL_DestroyTexture(it->second.image.texture);
            it = cache_.erase(it);
        } else {
            ++it;
        }
    }
}

} // namespace pf
