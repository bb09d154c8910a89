/*
 * Makes and changes ARGB8888 surfaces pixel by pixel on the CPU, with straight alpha. Converting
 * to that format comes first, because the tinting, turning and fading code reads each pixel as one
 * 32-bit number. Tinting, turning, scaling and dot drawing return a new surface that the caller
 * has to free, or null when it cannot be made; converting takes over its argument, and fading
 * works in place.
 */
#include "engine/render/PixelOps.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <vector>

#include <SDL.h>

#include "engine/render/Resampler.h"

namespace pf {

namespace {

// The pitch counts bytes and may be more than 4 × w, so the step is taken before the cast to
// pixels.
uint32_t* row(SDL_Surface* s, int y) {
    return reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(s->pixels) + y * s->pitch);
}
const uint32_t* row(const SDL_Surface* s, int y) {
    return reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(s->pixels) + y * s->pitch);
}
int byte(float f) {
    return static_cast<int>(std::lround(clamp01(f) * 255.0f));
}

} // namespace

// The argument is either returned or freed, so the caller goes on with the result alone. A failed
// conversion gives null, with the input gone as well.
SDL_Surface* PixelOps::toArgb(SDL_Surface* s) {
    if (!s || s->format->format == SDL_PIXELFORMAT_ARGB8888) return s;
    SDL_Surface* c = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(s);
    return c;
}

SDL_Surface* PixelOps::tinted(const SDL_Surface* src, Color tint) {
    SDL_Surface* out = SDL_CreateRGBSurfaceWithFormat(0, src->w, src->h, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!out) return nullptr;
    // Ordered blue, green, red, alpha, so that m[c] matches the channel at bit 8 × c.
    const uint32_t m[4] = {static_cast<uint32_t>(byte(tint.b)), static_cast<uint32_t>(byte(tint.g)),
                           static_cast<uint32_t>(byte(tint.r)), static_cast<uint32_t>(byte(tint.a))};
    for (int y = 0; y < src->h; ++y) {
        const uint32_t* s = row(src, y);
        uint32_t* d = row(out, y);
        for (int x = 0; x < src->w; ++x) {
            uint32_t p = s[x], q = 0;
            // Adding 127 makes the division round to the nearest: 200 × 128 is 25600, and 25727 /
            // 255 gives 100.
            for (int c = 0; c < 4; ++c)
                q |= (((p >> (8 * c)) & 0xffu) * m[c] + 127) / 255 << (8 * c);
            d[x] = q;
        }
    }
    return out;
}

SDL_Surface* PixelOps::turned(const SDL_Surface* src, float degrees) {
    const float r = degrees * kDeg2Rad, cs = std::cos(r), sn = std::sin(r);
    const float sw = static_cast<float>(src->w), sh = static_cast<float>(src->h);
    // The box around the turned picture. The small subtraction absorbs float error, so 40 × 20
    // turned by 90 degrees gives 20 × 40 and not a pixel more.
    const int w = std::max(1, static_cast<int>(std::ceil(std::abs(sw * cs) + std::abs(sh * sn) - 1e-3f)));
    const int h = std::max(1, static_cast<int>(std::ceil(std::abs(sw * sn) + std::abs(sh * cs) - 1e-3f)));
    SDL_Surface* out = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!out) return nullptr;
    // Each target pixel looks back into the source. On screen (y down) a counter-clockwise turn maps
    // source (x, y) to (x cos + y sin, -x sin + y cos).
    const float cx = w * 0.5f, cy = h * 0.5f, scx = sw * 0.5f, scy = sh * 0.5f;
    for (int y = 0; y < h; ++y) {
        uint32_t* d = row(out, y);
        for (int x = 0; x < w; ++x) {
            float dx = x + 0.5f - cx, dy = y + 0.5f - cy;
            // Positions are taken at pixel centres; the last half turns them back into indices, so
            // the floor below finds the upper left of four neighbours.
            float sx = dx * cs - dy * sn + scx - 0.5f, sy = dx * sn + dy * cs + scy - 0.5f;
            int x0 = static_cast<int>(std::floor(sx)), y0 = static_cast<int>(std::floor(sy));
            if (x0 >= 0 && y0 >= 0 && x0 + 1 < src->w && y0 + 1 < src->h) {
                // Four equal neighbours mix to themselves (most of a picture: its inside, its clear
                // surround).
                const uint32_t* r0 = row(src, y0) + x0;
                const uint32_t* r1 = row(src, y0 + 1) + x0;
                if (r0[0] == r0[1] && r0[0] == r1[0] && r0[0] == r1[1]) {
                    // Clear pixels are stored as 0, whatever colour they carried.
                    d[x] = (r0[0] >> 24) ? r0[0] : 0;
                    continue;
                }
            } else if (x0 < -1 || y0 < -1 || x0 >= src->w || y0 >= src->h) {
                d[x] = 0; // no neighbour inside
                continue;
            }
            float fx = sx - x0, fy = sy - y0;
            // Premultiplied while mixing, so transparent neighbours do not darken the edge.
            float acc[4] = {0, 0, 0, 0};
            for (int k = 0; k < 4; ++k) {
                int px = x0 + (k & 1), py = y0 + (k >> 1);
                // A neighbour outside adds nothing, which softens the edge: an opaque pixel with
                // half the weight comes out at alpha 128.
                if (px < 0 || py < 0 || px >= src->w || py >= src->h) continue;
                float wgt = ((k & 1) ? fx : 1 - fx) * ((k >> 1) ? fy : 1 - fy);
                uint32_t p = row(src, py)[px];
                float a = static_cast<float>(p >> 24) * wgt;
                // Colours are summed by this weighted alpha and divided by its total below. Opaque
                // red mixed half and half with clear black stays red 255 at alpha 128.
                acc[3] += a;
                acc[2] += static_cast<float>((p >> 16) & 0xffu) * a;
                acc[1] += static_cast<float>((p >> 8) & 0xffu) * a;
                acc[0] += static_cast<float>(p & 0xffu) * a;
            }
            // Such an alpha would round to 0, and the division below needs a total above zero.
            if (acc[3] < 0.5f) {
                d[x] = 0;
                continue;
            }
            auto ch = [&](int c) { return static_cast<uint32_t>(std::min(255.0f, acc[c] / acc[3] + 0.5f)); };
            d[x] = (static_cast<uint32_t>(std::min(255.0f, acc[3] + 0.5f)) << 24) | (ch(2) << 16) |
                   (ch(1) << 8) | ch(0);
        }
    }
    return out;
}

// An empty source gives a blank surface of the size asked for.
SDL_Surface* PixelOps::scaled(const SDL_Surface* src, int w, int h) {
    SDL_Surface* out = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!out || src->w < 1 || src->h < 1) return out;
    Resampler r;
    r.setup(src, w, h);
    for (int y = 0; y < h; ++y)
        r.row(y, 0, w, row(out, y));
    return out;
}

SDL_Surface* PixelOps::dot(int d, Color color) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, d, d, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!s) return nullptr;
    const float r = d * 0.5f;
    const uint32_t rgb = (static_cast<uint32_t>(byte(color.r)) << 16) |
                         (static_cast<uint32_t>(byte(color.g)) << 8) | static_cast<uint32_t>(byte(color.b));
    for (int y = 0; y < d; ++y) {
        uint32_t* p = row(s, y);
        for (int x = 0; x < d; ++x) {
            float dx = x + 0.5f - r, dy = y + 0.5f - r;
            // Coverage falls from 1 to 0 over one pixel at the rim. With d = 4 the corner pixel's
            // centre is 2.12 from the middle, so it gets 2 - 2.12 + 0.5, about 0.38.
            float cover = clamp01(r - std::sqrt(dx * dx + dy * dy) + 0.5f);
            p[x] = (static_cast<uint32_t>(std::lround(cover * clamp01(color.a) * 255.0f)) << 24) | rgb;
        }
    }
    return s;
}

// Scales the alpha already there, so repeated fades multiply: 0.5 takes 255 to 128, then to 64.
// Colours stay as they are, since the alpha is straight.
void PixelOps::fade(SDL_Surface* s, float alpha) {
    const uint32_t m = static_cast<uint32_t>(byte(alpha));
    for (int y = 0; y < s->h; ++y) {
        uint32_t* p = row(s, y);
        for (int x = 0; x < s->w; ++x)
            p[x] = ((((p[x] >> 24) * m + 127) / 255) << 24) | (p[x] & 0xffffffu);
    }
}

} // namespace pf
