#include "engine/render/SoftwareRaster.h"

#include <algorithm>
#include <cmath>

#include "engine/render/PixelBlend.h"
#include "engine/render/RunSprite.h"

namespace pf {

namespace {

uint32_t argb(SDL_Color c) {
    return (static_cast<uint32_t>(c.a) << 24) | (static_cast<uint32_t>(c.r) << 16) |
           (static_cast<uint32_t>(c.g) << 8) | c.b;
}

uint32_t* rowOf(SDL_Surface* s, int y) {
    return reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(s->pixels) + y * s->pitch);
}

uint8_t channel(float v) {
    return static_cast<uint8_t>(std::clamp(v + 0.5f, 0.0f, 255.0f));
}

} // namespace

SoftwareRaster::SoftwareRaster(SDL_Surface* target) : target_(target) {
    setBounds(nullptr);
    setClip(nullptr);
}

void SoftwareRaster::setBounds(const int* bounds) {
    bounds_[0] = 0;
    bounds_[1] = 0;
    bounds_[2] = target_->w;
    bounds_[3] = target_->h;
    if (!bounds) return;
    bounds_[0] = std::clamp(bounds[0], 0, target_->w);
    bounds_[1] = std::clamp(bounds[1], 0, target_->h);
    bounds_[2] = std::clamp(bounds[2], bounds_[0], target_->w);
    bounds_[3] = std::clamp(bounds[3], bounds_[1], target_->h);
}

void SoftwareRaster::setClip(const SDL_Rect* clip) {
    clip_[0] = 0;
    clip_[1] = 0;
    clip_[2] = target_->w;
    clip_[3] = target_->h;
    if (clip) {
        clip_[0] = std::clamp(clip->x, 0, target_->w);
        clip_[1] = std::clamp(clip->y, 0, target_->h);
        clip_[2] = std::clamp(clip->x + clip->w, clip_[0], target_->w);
        clip_[3] = std::clamp(clip->y + clip->h, clip_[1], target_->h);
    }
    clipLeft_ = clip_[0];
    clip_[0] = std::max(clip_[0], bounds_[0]);
    clip_[1] = std::max(clip_[1], bounds_[1]);
    clip_[2] = std::max(clip_[0], std::min(clip_[2], bounds_[2]));
    clip_[3] = std::max(clip_[1], std::min(clip_[3], bounds_[3]));
}

void SoftwareRaster::clear(SDL_Color c) {
    clearOwed_ = true;
    clearColour_ = argb(c);
}

void SoftwareRaster::finish() {
    if (!clearOwed_) return;
    clearOwed_ = false;
    for (int y = bounds_[1]; y < bounds_[3]; ++y)
        std::fill_n(rowOf(target_, y) + bounds_[0], bounds_[2] - bounds_[0], clearColour_);
}

void SoftwareRaster::fillRect(const SDL_FRect& r, SDL_Color c) {
    if (c.a == 0) return;
    finish();
    // SDL's software renderer truncates a float rectangle to whole pixels, at least one across.
    const int x = static_cast<int>(r.x), y = static_cast<int>(r.y);
    const int w = std::max(static_cast<int>(r.w), 1), h = std::max(static_cast<int>(r.h), 1);
    const int x0 = std::max(x, clip_[0]), x1 = std::min(x + w, clip_[2]);
    const int y0 = std::max(y, clip_[1]), y1 = std::min(y + h, clip_[3]);
    if (x0 >= x1 || y0 >= y1) return;
    const uint32_t v = argb(c);
    for (int ty = y0; ty < y1; ++ty) {
        uint32_t* p = rowOf(target_, ty) + x0;
        if (c.a == 255) std::fill_n(p, x1 - x0, v);
        else blendColourRow(p, x1 - x0, v);
    }
}

void SoftwareRaster::sprite(const RunSprite& s, int x, int y, uint32_t tint) {
    // Drawn as it is over the whole frame, every pixel opaque: what the clear would write is covered.
    if (clearOwed_ && tint == 0xffffffffu && s.opaque() && x <= 0 && y <= 0 && x + s.width() >= target_->w &&
        y + s.height() >= target_->h && clip_[0] == 0 && clip_[1] == 0 && clip_[2] == target_->w &&
        clip_[3] == target_->h)
        clearOwed_ = false;
    finish();
    s.blit(target_, x, y, clip_, tint);
}

void SoftwareRaster::stretched(const SDL_Surface* src, int x, int y, int w, int h, uint32_t tint,
                               const std::vector<int>* rowClasses) {
    if (!src || w < 1 || h < 1) return;
    const int x0 = std::max(clip_[0], x), x1 = std::min(clip_[2], x + w);
    const int y0 = std::max(clip_[1], y), y1 = std::min(clip_[3], y + h);
    if (x0 >= x1 || y0 >= y1) return;
    finish();
    resampler_.setup(src, w, h);
    stretchRow_.resize(static_cast<size_t>(x1 - x0));
    int made = -1; // the class of the row in stretchRow_
    for (int ty = y0; ty < y1; ++ty) {
        const int c = rowClasses ? resampler_.classOf(ty - y, *rowClasses) : -1;
        if (c < 0 || c != made) resampler_.row(ty - y, x0 - x, x1 - x, stretchRow_.data());
        made = c;
        uint32_t* out = rowOf(target_, ty) + x0;
        if (tint == 0xffffffffu) blendRow(stretchRow_.data(), out, x1 - x0);
        else blendRowTinted(stretchRow_.data(), out, x1 - x0, tint);
    }
}

void SoftwareRaster::triangles(const SDL_Vertex* v, int vertexCount, const int* idx, int indexCount) {
    finish();
    for (int i = 0; i + 2 < indexCount; i += 3) {
        const int a = idx[i], b = idx[i + 1], c = idx[i + 2];
        if (a < 0 || b < 0 || c < 0 || a >= vertexCount || b >= vertexCount || c >= vertexCount) continue;
        triangle(v[a], v[b], v[c]);
    }
}

void SoftwareRaster::triangle(const SDL_Vertex& v0, const SDL_Vertex& v1, const SDL_Vertex& v2) {
    const SDL_Vertex* p[3] = {&v0, &v1, &v2};
    float area = (v1.position.x - v0.position.x) * (v2.position.y - v0.position.y) -
                 (v2.position.x - v0.position.x) * (v1.position.y - v0.position.y);
    if (!(std::abs(area) > 0) || !std::isfinite(area)) return;
    if (area < 0) {
        std::swap(p[1], p[2]);
        area = -area;
    }
    const float ymin = std::min({v0.position.y, v1.position.y, v2.position.y});
    const float ymax = std::max({v0.position.y, v1.position.y, v2.position.y});
    const int r0 = std::max(clip_[1], static_cast<int>(std::ceil(ymin - 0.5f)));
    const int r1 = std::min(clip_[3] - 1, static_cast<int>(std::floor(ymax - 0.5f)));
    if (r0 > r1) return;

    const bool flat = argb(v0.color) == argb(v1.color) && argb(v0.color) == argb(v2.color);
    const uint32_t flatColour = argb(v0.color);
    // Edge i runs from p[i] to p[i+1]; inside is where every edge function is positive. The weight of
    // the corner facing edge i is that edge's function over the area.
    struct Edge {
        float ax, ay, bx, by;
    } e[3];
    for (int i = 0; i < 3; ++i)
        e[i] = {p[i]->position.x, p[i]->position.y, p[(i + 1) % 3]->position.x, p[(i + 1) % 3]->position.y};
    auto edgeAt = [&](int i, float x, float y) {
        return (e[i].bx - e[i].ax) * (y - e[i].ay) - (e[i].by - e[i].ay) * (x - e[i].ax);
    };

    for (int row = r0; row <= r1; ++row) {
        const float py = static_cast<float>(row) + 0.5f;
        float left = -1e30f, right = 1e30f;
        bool empty = false;
        for (int i = 0; i < 3 && !empty; ++i) {
            const float dy = e[i].by - e[i].ay;
            if (dy == 0) {
                // A flat edge: the row on it belongs to the triangle below it (a top edge) only.
                const float side = (e[i].bx - e[i].ax) * (py - e[i].ay);
                if (side < 0 || (side == 0 && !(e[i].bx > e[i].ax))) empty = true;
                continue;
            }
            // Where the row's centre line crosses the edge, worked out from the edge's end with the
            // lower y, so that both triangles on an edge find the very same x.
            const bool up = e[i].ay < e[i].by;
            const float px = up ? e[i].ax : e[i].bx, pyy = up ? e[i].ay : e[i].by;
            const float qx = up ? e[i].bx : e[i].ax, qy = up ? e[i].by : e[i].ay;
            const float cross = px + (py - pyy) * (qx - px) / (qy - pyy);
            // Inside lies right of a rising edge (left edges count their own pixels) and left of a
            // falling one.
            if (dy < 0) left = std::max(left, cross);
            else right = std::min(right, cross);
        }
        if (empty) continue;
        int x0 = static_cast<int>(std::ceil(std::max(left, -1e9f) - 0.5f));
        int x1 = static_cast<int>(std::ceil(std::min(right, 1e9f) - 0.5f)); // exclusive
        // Colours are stepped across the row from the clip's own left edge, wherever the bounds start.
        x0 = std::max(x0, clipLeft_);
        const int first = std::max(x0, clip_[0]);
        x1 = std::min(x1, clip_[2]);
        if (first >= x1) continue;
        uint32_t* out = rowOf(target_, row);
        if (flat) {
            if ((flatColour >> 24) == 255) std::fill(out + first, out + x1, flatColour);
            else blendColourRow(out + first, x1 - first, flatColour);
            continue;
        }
        const float fx = static_cast<float>(x0) + 0.5f;
        float w[3], dw[3];
        for (int i = 0; i < 3; ++i) {
            // Edge i faces the corner after its end: p[(i + 2) % 3].
            w[i] = edgeAt(i, fx, py) / area;
            dw[i] = -(e[i].by - e[i].ay) / area;
        }
        const SDL_Color& c0 = p[2]->color; // faces edge 0
        const SDL_Color& c1 = p[0]->color; // faces edge 1
        const SDL_Color& c2 = p[1]->color; // faces edge 2
        for (int x = x0; x < first; ++x)
            for (int i = 0; i < 3; ++i) w[i] += dw[i];
        for (int x = first; x < x1; ++x) {
            SDL_Color c{channel(w[0] * c0.r + w[1] * c1.r + w[2] * c2.r),
                        channel(w[0] * c0.g + w[1] * c1.g + w[2] * c2.g),
                        channel(w[0] * c0.b + w[1] * c1.b + w[2] * c2.b),
                        channel(w[0] * c0.a + w[1] * c1.a + w[2] * c2.a)};
            out[x] = blendOver(argb(c), out[x]);
            for (int i = 0; i < 3; ++i) w[i] += dw[i];
        }
    }
}

} // namespace pf
