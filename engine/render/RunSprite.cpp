/*
 * Turns an ARGB8888 picture into runs once, so that it can be drawn many times by walking them.
 * `from` sorts each row's pixels by alpha and sets long stretches of one colour apart as fills;
 * the runs share one pixel array, each holding the index of its first pixel there. `blit` finds a
 * row's runs through `rowStart_`, cuts each to the clip and picks the write that its kind and the
 * tint allow. The source surface is not needed once `from` returns.
 */
#include "engine/render/RunSprite.h"

#include <algorithm>
#include <cstring>

#include <SDL.h>

#include "engine/render/PixelBlend.h"

namespace pf {

namespace {
// The shortest stretch of one colour kept as a fill.
constexpr int kFillMin = 16;
} // namespace

std::unique_ptr<RunSprite> RunSprite::from(const SDL_Surface* s) {
    if (!s || s->format->format != SDL_PIXELFORMAT_ARGB8888) return nullptr;
    auto r = std::make_unique<RunSprite>();
    r->w_ = s->w;
    r->h_ = s->h;
    r->rowStart_.reserve(static_cast<size_t>(s->h) + 1);
    for (int y = 0; y < s->h; ++y) {
        r->rowStart_.push_back(static_cast<uint32_t>(r->runs_.size()));
        const auto* row = reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(s->pixels) + y * s->pitch);
        for (int x = 0; x < s->w;) {
            const uint32_t a = row[x] >> 24;
            const uint8_t kind = a == 0 ? kSkip : a == 255 ? kCopy : kBlend;
            int end = x + 1;
            // A run's length is 16 bits wide, so a longer stretch carries on in a new run of the
            // same kind.
            while (end < s->w && end - x < 0xffff) {
                const uint32_t b = row[end] >> 24;
                if ((b == 0 ? kSkip : b == 255 ? kCopy : kBlend) != kind) break;
                ++end;
            }
            if (kind != kSkip) {
                // Stretches of one colour within the run become fills.
                const uint8_t fill = kind == kCopy ? kFill : kBlendFill;
                int at = x;
                while (at < end) {
                    int same = at + 1;
                    while (same < end && row[same] == row[at]) ++same;
                    if (same - at >= kFillMin) {
                        r->runs_.push_back({fill, static_cast<uint16_t>(same - at),
                                            static_cast<uint32_t>(r->pixels_.size())});
                        r->pixels_.push_back(row[at]);
                        at = same;
                        continue;
                    }
                    // Copied up to the next stretch long enough to fill.
                    int stop = same;
                    // Steps over whole stretches, so `stop` lands where a long one begins and the
                    // next round takes it as a fill. Five differing opaque pixels followed by
                    // twenty of another colour give a copy of 5 and a fill of 20 that stores one
                    // pixel.
                    while (stop < end) {
                        int next = stop + 1;
                        while (next < end && row[next] == row[stop]) ++next;
                        if (next - stop >= kFillMin) break;
                        stop = next;
                    }
                    r->runs_.push_back({kind, static_cast<uint16_t>(stop - at),
                                        static_cast<uint32_t>(r->pixels_.size())});
                    r->pixels_.insert(r->pixels_.end(), row + at, row + stop);
                    at = stop;
                }
                x = end;
                continue;
            }
            // Skips store no pixels but must keep their length: `blit` finds a run's column by
            // adding up the lengths before it.
            r->runs_.push_back({kind, static_cast<uint16_t>(end - x), static_cast<uint32_t>(r->pixels_.size())});
            x = end;
        }
    }
    r->rowStart_.push_back(static_cast<uint32_t>(r->runs_.size()));
    // The size is tested first because `all_of` is true of an empty list.
    r->opaque_ = r->w_ > 0 && r->h_ > 0 && std::all_of(r->runs_.begin(), r->runs_.end(), [](const Run& run) {
                     return run.kind == kCopy || run.kind == kFill;
                 });
    return r;
}

// `clip` must lie within the target, as nothing here is checked against the surface's own size.
void RunSprite::blit(SDL_Surface* target, int x, int y, const int clip[4], uint32_t tint) const {
    const int y0 = std::max(clip[1], y), y1 = std::min(clip[3], y + h_);
    if (y0 >= y1 || x >= clip[2] || x + w_ <= clip[0]) return;
    const bool plain = tint == 0xffffffffu;
    for (int ty = y0; ty < y1; ++ty) {
        auto* out = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(target->pixels) + ty * target->pitch);
        const int r = ty - y;
        int tx = x;
        for (uint32_t i = rowStart_[r], end = rowStart_[r + 1]; i < end; ++i) {
            const Run& run = runs_[i];
            const int from = std::max(tx, clip[0]), to = std::min(tx + run.length, clip[2]);
            if (run.kind != kSkip && from < to) {
                // A run of 8 at column 10 under a clip from 12 to 15 draws 3 pixels, starting with
                // its third. Fills hold a single pixel, so they take no offset.
                const uint32_t* src = pixels_.data() + run.first + (run.kind == kFill || run.kind == kBlendFill ? 0 : from - tx);
                uint32_t* dst = out + from;
                const int n = to - from;
                if (run.kind == kFill && plain) {
                    std::fill_n(dst, n, pixels_[run.first]);
                } else if (run.kind == kFill || run.kind == kBlendFill) {
                    // A tint can lower the alpha, so even an opaque fill is blended once tinted.
                    blendColourRow(dst, n, plain ? pixels_[run.first] : modulate(pixels_[run.first], tint));
                } else if (plain && run.kind == kCopy) {
                    std::memcpy(dst, src, static_cast<size_t>(n) * sizeof(uint32_t));
                } else if (plain) {
                    blendRow(src, dst, n);
                } else {
                    blendRowTinted(src, dst, n, tint);
                }
            }
            tx += run.length;
            if (tx >= clip[2]) break;
        }
    }
}

} // namespace pf
