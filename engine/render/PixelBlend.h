#pragma once
// Pixel arithmetic of the software frame: ARGB8888, straight alpha. A channel mixed by alpha rounds to
// the nearest; a tint rounds as a baked tint does. The row functions give exactly what the one-pixel
// ones give, four pixels at a time where the processor can.
#include <cstdint>

namespace pf {

/// x / 255 rounded to the nearest, for 0 <= x <= 65280.
inline uint32_t div255(uint32_t x) {
    x += 128;
    return (x + (x >> 8)) >> 8;
}

/// Each channel of `p` times the same channel of `m`, over 255, rounded to the nearest.
inline uint32_t modulate(uint32_t p, uint32_t m) {
    uint32_t out = 0;
    for (int shift = 0; shift < 32; shift += 8)
        out |= div255(((p >> shift) & 0xffu) * ((m >> shift) & 0xffu)) << shift;
    return out;
}

/// `s` drawn over `d`: colour mixed by the source's alpha, coverage added.
inline uint32_t blendOver(uint32_t s, uint32_t d) {
    const uint32_t a = s >> 24;
    if (a == 255) return s;
    if (a == 0) return d;
    const uint32_t ia = 255 - a;
    // Red and blue side by side in 16-bit lanes; neither lane passes 65025 + 128.
    uint32_t rb = (s & 0x00ff00ffu) * a + (d & 0x00ff00ffu) * ia + 0x00800080u;
    rb = ((rb + ((rb >> 8) & 0x00ff00ffu)) >> 8) & 0x00ff00ffu;
    const uint32_t g = div255(((s >> 8) & 0xffu) * a + ((d >> 8) & 0xffu) * ia);
    const uint32_t oa = a + div255((d >> 24) * ia);
    return (oa << 24) | (g << 8) | rb;
}

/// dst[i] = blendOver(src[i], dst[i]).
void blendRow(const uint32_t* src, uint32_t* dst, int n);
/// dst[i] = blendOver(modulate(src[i], tint), dst[i]).
void blendRowTinted(const uint32_t* src, uint32_t* dst, int n, uint32_t tint);
/// dst[i] = blendOver(colour, dst[i]).
void blendColourRow(uint32_t* dst, int n, uint32_t colour);

} // namespace pf
