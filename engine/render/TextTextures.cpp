/*
 * Renders lines of text and keeps them, keyed by size, weight, packed colour and text, as textures
 * when there is a renderer and as sprites with their surfaces when there is none. `line` returns
 * the kept one, or stretches another size for a few frames while the size is changing, or renders
 * it. Each use stamps the entry with the current frame, and `endFrame`, called once a frame,
 * advances the count and drops what has gone unused too long. The addresses of dropped sprites and
 * surfaces wait in `letGo_` until `takeLetGo` hands them on.
 */
#include "engine/render/TextTextures.h"

#include <algorithm>
#include <cmath>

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

// Fonts must be closed before `TTF_Quit`, and the renderer must still exist, since SDL destroys a
// renderer's textures along with it.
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
        // This closes fonts handed out earlier too, so a caller must be done with one before
        // asking for another.
        fonts_.clear();
    }
    // A font that fails to open is kept as null, so it is not tried again until the cache is
    // emptied.
    if (it == fonts_.end()) it = fonts_.emplace(key, TTF_OpenFont(bold ? kBold : kRegular, pixelSize)).first;
    return it->second;
}

namespace {
// Frames a size must be asked for in a row before it is rendered (a tenth of a second).
constexpr uint64_t kHoldFrames = 6;

uint32_t packedColour(Color color) {
    SDL_Color c = StripMesh::toSdl(color);
    return (static_cast<uint32_t>(c.a) << 24) | (static_cast<uint32_t>(c.r) << 16) |
           (static_cast<uint32_t>(c.g) << 8) | c.b;
}
} // namespace

TextTextures::Entry* TextTextures::render(const Key& key, Color color) {
    const auto& [pixelSize, bold, packed, text] = key;
    SDL_Color c = StripMesh::toSdl(color);
    Entry e;
    if (TTF_Font* f = font(pixelSize, bold)) {
        // The text is drawn at full alpha and faded afterwards as a whole.
        if (SDL_Surface* s =
                PixelOps::toArgb(TTF_RenderUTF8_Blended(f, text.c_str(), SDL_Color{c.r, c.g, c.b, 255}))) {
            if (c.a < 255) PixelOps::fade(s, color.a);
            if (renderer_) {
                e.line = {SDL_CreateTextureFromSurface(renderer_, s), nullptr, nullptr, s->w, s->h};
                SDL_FreeSurface(s);
                if (e.line.texture) SDL_SetTextureBlendMode(e.line.texture, SDL_BLENDMODE_BLEND);
            } else {
                e.sprite = RunSprite::from(s);
                e.surface.reset(s, SDL_FreeSurface);
                // The line only points at what the entry owns, so it is good only while the entry
                // stays in `lines_`.
                e.line = {nullptr, e.sprite.get(), s, s->w, s->h};
            }
        }
    }
    // A failed render is stored as well, as an empty line, which saves trying again every frame.
    // Callers look the key up first, because `emplace` would leave an existing entry in place.
    return &lines_.emplace(key, std::move(e)).first->second;
}

// For 30 px with 20, 24, 40 and 60 kept, this picks 40; with only 20 and 24 it picks 24. With no
// usable match it returns a null entry.
std::pair<int, TextTextures::Entry*> TextTextures::otherSize(const Key& key) {
    const auto& [px, bold, packed, text] = key;
    Entry* best = nullptr;
    int bestPx = 0;
    for (auto& [k, e] : lines_) {
        if (std::get<1>(k) != bold || std::get<2>(k) != packed || std::get<3>(k) != text || !e.line.usable())
            continue;
        const int p = std::get<0>(k);
        // The closest larger size, else the largest.
        const bool better = !best || (p >= px ? (bestPx < px || p < bestPx) : (bestPx < px && p > bestPx));
        if (better) {
            best = &e;
            bestPx = p;
        }
    }
    return {bestPx, best};
}

TextTextures::Line TextTextures::line(const std::string& text, int pixelSize, bool bold, Color color,
                                      bool mayStretch) {
    if (text.empty() || pixelSize < 1) return {};
    Key key{pixelSize, bold, packedColour(color), text};
    auto it = lines_.find(key);
    if (it != lines_.end()) {
        it->second.used = frame_;
        return it->second.line;
    }
    if (mayStretch) {
        // Frames are counted from one here, so that zero means never.
        auto& [since, last] = asked_[key];
        // A gap of a frame restarts the count. A size first asked for in frame 10 sets `since` to
        // 11 and is stretched through frame 15; in frame 16 the difference reaches 6 and it is
        // rendered. Without another size to stretch, it is rendered at once.
        if (last + 1 < frame_ + 1) since = frame_ + 1;
        last = frame_ + 1;
        auto [from, other] = last - since < kHoldFrames ? otherSize(key) : std::pair<int, Entry*>{0, nullptr};
        if (other) {
            Line l = other->line;
            const float k = static_cast<float>(pixelSize) / static_cast<float>(from);
            l.w = std::max(1, static_cast<int>(std::lround(static_cast<float>(l.w) * k)));
            l.h = std::max(1, static_cast<int>(std::lround(static_cast<float>(l.h) * k)));
            l.stretched = true;
            // The borrowed entry counts as used, or it could be dropped while still being drawn.
            other->used = frame_;
            return l;
        }
    }
    asked_.erase(key);
    Entry* e = render(key, color);
    e->used = frame_;
    return e->line;
}

// Keeps a line from expiring without drawing it; one that is not there is not rendered.
void TextTextures::touch(const std::string& text, int pixelSize, bool bold, Color color) {
    if (text.empty() || pixelSize < 1) return;
    auto it = lines_.find(Key{pixelSize, bold, packedColour(color), text});
    if (it != lines_.end()) it->second.used = frame_;
}

// Renders ahead of use and holds the line, however long it goes unused, until `releasePrepared`;
// after that the usual ageing applies.
void TextTextures::prepare(const std::string& text, int pixelSize, bool bold, Color color) {
    if (text.empty() || pixelSize < 1) return;
    Key key{pixelSize, bold, packedColour(color), text};
    auto it = lines_.find(key);
    Entry* e = it != lines_.end() ? &it->second : render(key, color);
    e->used = frame_;
    e->prepared = true;
}

void TextTextures::releasePrepared() {
    for (auto& [k, e] : lines_)
        e.prepared = false;
}

int TextTextures::lineSkip(int pixelSize, bool bold) {
    TTF_Font* f = font(pixelSize, bold);
    return f ? TTF_FontLineSkip(f) : 0;
}

int TextTextures::ascent(int pixelSize, bool bold) {
    TTF_Font* f = font(pixelSize, bold);
    return f ? TTF_FontAscent(f) : 0;
}

void TextTextures::takeLetGo(std::vector<const void*>& out) {
    out.insert(out.end(), letGo_.begin(), letGo_.end());
    letGo_.clear();
}

void TextTextures::endFrame(int frames) {
    ++frame_;
    for (auto it = lines_.begin(); it != lines_.end();) {
        // With `frames` at 2, a line last used in frame 10 survives until the count reaches 13.
        if (frame_ - it->second.used > static_cast<uint64_t>(frames) && !it->second.prepared) {
            // Noted before the erase frees them, as a later sprite or surface may get the same
            // address.
            if (it->second.sprite) letGo_.push_back(it->second.sprite.get());
            if (it->second.surface) letGo_.push_back(it->second.surface.get());
            if (it->second.line.texture) SDL_DestroyTexture(it->second.line.texture);
            it = lines_.erase(it);
        } else {
            ++it;
        }
    }
    for (auto it = asked_.begin(); it != asked_.end();) {
        if (it->second.second < frame_) it = asked_.erase(it); // not asked for in the frame just ended
        else ++it;
    }
}

} // namespace pf
