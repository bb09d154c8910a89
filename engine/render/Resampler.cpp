/*
 * Resizes a picture by mixing the four source pixels nearest to each target pixel, in integers
 * throughout. `setup` works out the column positions once, after which `row` can make any row, or
 * part of one, in any order. `rowClasses` and `classOf` tell a caller which target rows come from
 * equal source rows, so that one result can serve for several. The source is kept by pointer, so
 * it must outlive the calls that follow `setup`.
 */
#include "engine/render/Resampler.h"

#include <algorithm>
#include <array>
#include <cstring>

#include <SDL.h>

namespace pf {

namespace {

const uint32_t* rowOf(const SDL_Surface* s, int y) {
    return reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(s->pixels) + y * s->pitch);
}

// Weighs blue, green and red by alpha, so that the colour of a see-through pixel does not bleed
// into its neighbours. Alpha is scaled by 255 to share the range 0 to 65025: half-clear red
// 0x80ff0000 gives 0, 0, 32640, 32640.
void premultiplied(uint32_t p, uint32_t* c) {
    const uint32_t a = p >> 24;
    c[0] = (p & 0xffu) * a;
    c[1] = ((p >> 8) & 0xffu) * a;
    c[2] = ((p >> 16) & 0xffu) * a;
    c[3] = a * 255;
}

// n / a for every n this meets (below 70000) as a multiply: (n * inverse[a]) >> 32, exact.
const std::array<uint64_t, 256>& inverses() {
    // Built once, on first use. Entry 0 stays 0 and is not used, since `row` handles zero alpha
    // apart.
    static const auto table = [] {
        std::array<uint64_t, 256> t{};
        for (uint64_t a = 1; a < 256; ++a) t[a] = (uint64_t{1} << 32) / a + 1;
        return t;
    }();
    return table;
}

} // namespace

void Resampler::setup(const SDL_Surface* src, int w, int h) {
    src_ = src;
    w_ = w;
    h_ = h;
    // Returns before the tables are made, so `row` must not follow a null source or an empty size.
    if (!src || src->w < 1 || src->h < 1 || w < 1 || h < 1) return;
    // Source positions of the pixel centres in 16.16 fixed point, and the weights of their neighbours.
    const int64_t stepX = (static_cast<int64_t>(src->w) << 16) / w;
    stepY_ = (static_cast<int64_t>(src->h) << 16) / h;
    x0_.resize(static_cast<size_t>(w));
    fx_.resize(static_cast<size_t>(w));
    for (int x = 0; x < w; ++x) {
        // Lines up pixel centres: taking 4 columns to 2, target column 0 falls at 0.5, which is
        // left column 0 with weight 128. When enlarging, the outer centres fall beyond the edge
        // columns, and the clamp holds them there.
        int64_t sx = std::clamp<int64_t>(stepX * x + stepX / 2 - 32768, 0, (static_cast<int64_t>(src->w) - 1) << 16);
        x0_[static_cast<size_t>(x)] = static_cast<int>(sx >> 16);
        fx_[static_cast<size_t>(x)] = static_cast<int>((sx >> 8) & 0xff);
    }
}

std::vector<int> Resampler::rowClasses(const SDL_Surface* src) {
    std::vector<int> out(static_cast<size_t>(std::max(0, src ? src->h : 0)));
    for (int y = 0; y < static_cast<int>(out.size()); ++y) {
        // Compares only the pixels, not the padding a pitch may add. Equal rows that are not
        // adjacent get different classes: rows A A B A give 0, 0, 2, 3.
        const bool same =
            y > 0 && std::memcmp(rowOf(src, y), rowOf(src, y - 1), static_cast<size_t>(src->w) * 4) == 0;
        out[static_cast<size_t>(y)] = same ? out[static_cast<size_t>(y - 1)] : y;
    }
    return out;
}

int Resampler::classOf(int y, const std::vector<int>& classes) const {
    // Must stay the same formula as in `row`, or a caller would reuse a row that mixes other
    // source rows.
    int64_t sy = std::clamp<int64_t>(stepY_ * y + stepY_ / 2 - 32768, 0, (static_cast<int64_t>(src_->h) - 1) << 16);
    const int y0 = static_cast<int>(sy >> 16), y1 = std::min(y0 + 1, src_->h - 1);
    const int c = classes[static_cast<size_t>(y0)];
    return c == classes[static_cast<size_t>(y1)] ? c : -1;
}

void Resampler::row(int y, int x0, int x1, uint32_t* d) const {
    const SDL_Surface* src = src_;
    const auto& inverse = inverses();
    int64_t sy = std::clamp<int64_t>(stepY_ * y + stepY_ / 2 - 32768, 0, (static_cast<int64_t>(src->h) - 1) << 16);
    const int y0 = static_cast<int>(sy >> 16), y1 = std::min(y0 + 1, src->h - 1);
    const uint32_t wy = static_cast<uint32_t>((sy >> 8) & 0xff);
    const uint32_t* r0 = rowOf(src, y0);
    const uint32_t* r1 = rowOf(src, y1);
    // Where the left and right neighbours are alike the mix does not depend on the column's weight:
    // the last such pair's result serves again (a gradient running down a panel).
    uint32_t pairTop = 0, pairBottom = 0, pairOut = 0;
    bool pair = false;
    for (int x = x0; x < x1; ++x, ++d) {
        // At the last column the right neighbour is the column itself, so nothing past the row is
        // read.
        const int a0 = x0_[static_cast<size_t>(x)], a1 = std::min(a0 + 1, src->w - 1);
        const uint32_t p00 = r0[a0], p01 = r0[a1], p10 = r1[a0], p11 = r1[a1];
        if (p00 == p01 && p00 == p10 && p00 == p11) {
            // Four equal neighbours mix to themselves (nothing at all where they are see-through).
            *d = (p00 >> 24) ? p00 : 0;
            continue;
        }
        const bool alike = p00 == p01 && p10 == p11;
        if (alike && pair && p00 == pairTop && p10 == pairBottom) {
            *d = pairOut;
            continue;
        }
        const uint32_t wx = static_cast<uint32_t>(fx_[static_cast<size_t>(x)]);
        uint32_t c00[4], c01[4], c10[4], c11[4];
        premultiplied(p00, c00);
        premultiplied(p01, c01);
        premultiplied(p10, c10);
        premultiplied(p11, c11);
        uint32_t acc[4];
        for (int k = 0; k < 4; ++k) {
            // Weights out of 256 on each axis: the sum is out of 65536 × 65025, under 2^32.
            const uint32_t top = c00[k] * (256 - wx) + c01[k] * wx;
            const uint32_t bottom = c10[k] * (256 - wx) + c11[k] * wx;
            acc[k] = (top * (256 - wy) + bottom * wy) >> 16;
        }
        const uint32_t a = (acc[3] + 127) / 255;
        if (a == 0) {
            *d = 0;
        } else {
            const uint64_t inv = inverse[a];
            auto ch = [&](int k) {
                // Rounding can pass 255, hence the limit. Opaque red mixed half and half with a
                // clear pixel gives 32512 for both red and alpha; alpha becomes 127, and red
                // (32512 + 63) / 127 = 256, held to 255.
                return std::min<uint32_t>(255, static_cast<uint32_t>(((acc[k] + a / 2) * inv) >> 32));
            };
            *d = (a << 24) | (ch(2) << 16) | (ch(1) << 8) | ch(0);
        }
        if (alike) {
            pair = true;
            pairTop = p00;
            pairBottom = p10;
            pairOut = *d;
        }
    }
}

} // namespace pf
