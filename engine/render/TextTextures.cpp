/*
 * Rasterises lines of text with SDL_ttf and caches them by size, weight, colour and text, so a
 * repeated line costs a map lookup. line() gets its font from font() and keeps either a texture
 * or, without a renderer, a run sprite with its surface. Each request stamps the entry with the
 * frame counter; endFrame() advances that counter and drops stale entries. The pointers in a
 * returned Line belong to the cache.
 */
#include "engine/render/TextTextures.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include "engine/render/PixelOps.h"
#include "engine/render/StripMesh.h"

namespace pf {

namespace {
constexpr const char* kRegular = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
constexpr const char* kBold = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";
} // namespace

TextTextures::TextTextures(SDL_Renderer* renderer) : renderer_(renderer) {
    ttf_ = TTF_Init() == 0;
}

// The renderer has to outlive this object, because its textures are destroyed here. Fonts close
// before TTF_Quit() shuts the library down.
TextTextures::~TextTextures() {
    for (auto& [k, e] : lines_)
        if (e.line.texture) SDL_DestroyTexture(e.line.texture);
    for (auto& [k, f] : fonts_)
        if (f) TTF_CloseFont(f);
    if (ttf_) TTF_Quit();
}

TTF_Font* TextTextures::font(int pixelSize, bool bold) {
    if (!ttf_) return nullptr;
    pixelSize = std::clamp(pixelSize, 1, 2000);
    auto key = std::make_pair(pixelSize, bold);
    auto it = fonts_.find(key);
    if (it == fonts_.end() && fonts_.size() >= 48) {
        // Text whose size is animated would otherwise open a font for every frame's size.
        for (auto& [k, f] : fonts_)
            if (f) TTF_CloseFont(f);
        fonts_.clear();
    }
    // A failed open is stored as null too, so a missing font file is not tried again while the
    // entry stays.
    if (it == fonts_.end()) it = fonts_.emplace(key, TTF_OpenFont(bold ? kBold : kRegular, pixelSize)).first;
    return it->second;
}

TextTextures::Line TextTextures::line(const std::string& text, int pixelSize, bool bold, Color color) {
    if (text.empty() || pixelSize < 1) return {};
    SDL_Color c = StripMesh::toSdl(color);
    uint32_t packed = (static_cast<uint32_t>(c.a) << 24) | (static_cast<uint32_t>(c.r) << 16) |
                      (static_cast<uint32_t>(c.g) << 8) | c.b;
    auto key = std::make_tuple(pixelSize, bold, packed, text);
    auto it = lines_.find(key);
    if (it == lines_.end()) {
        Entry e;
        if (TTF_Font* f = font(pixelSize, bold)) {
            if (SDL_Surface* s = PixelOps::toArgb(
                    TTF_RenderUTF8_Blended(f, text.c_str(), SDL_Color{c.r, c.g, c.b, 255}))) {
                // The glyphs were rendered at full alpha, so the colour's own alpha is applied
                // here, once.
                if (c.a < 255) PixelOps::fade(s, color.a);
                if (renderer_) {
                    e.line = {SDL_CreateTextureFromSurface(renderer_, s), nullptr, nullptr, s->w, s->h};
                    SDL_FreeSurface(s);
                    if (e.line.texture) SDL_SetTextureBlendMode(e.line.texture, SDL_BLENDMODE_BLEND);
                } else {
                    // Line holds bare pointers; the entry's shared pointers keep sprite and raster
                    // alive, also through the copy into the map.
                    e.sprite = RunSprite::from(s);
                    e.surface.reset(s, SDL_FreeSurface);
                    e.line = {nullptr, e.sprite.get(), s, s->w, s->h};
                }
            }
        }
        it = lines_.emplace(std::move(key), e).first;
    }
    it->second.used = frame_;
    return it->second.line;
}

int TextTextures::lineSkip(int pixelSize, bool bold) {
    TTF_Font* f = font(pixelSize, bold);
    return f ? TTF_FontLineSkip(f) : 0;
}

int TextTextures::ascent(int pixelSize, bool bold) {
    TTF_Font* f = font(pixelSize, bold);
    return f ? TTF_FontAscent(f) : 0;
}

void TextTextures::endFrame(int frames) {
    ++frame_;
    for (auto it = lines_.begin(); it != lines_.end();) {
        // With the default of 60, a line last used at frame 10 goes when the counter reaches 71.
        if (frame_ - it->second.used > static_cast<uint64_t>(frames)) {
            if (it->second.line.texture) SDL_DestroyTexture(it->second.line.texture);
            it = lines_.erase(it);
        } else {
            ++it;
        }
    }
}

} // namespace pf
