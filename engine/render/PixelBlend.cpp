#include "engine/render/PixelBlend.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace pf {

#if defined(__SSE2__)
namespace {

// Two pixels in 16-bit lanes (b, g, r, a each).
inline __m128i div255x8(__m128i x) {
    x = _mm_add_epi16(x, _mm_set1_epi16(128));
    return _mm_srli_epi16(_mm_add_epi16(x, _mm_srli_epi16(x, 8)), 8);
}

// Each pixel's alpha in all four of its lanes.
inline __m128i alphas(__m128i px) {
    return _mm_shufflehi_epi16(_mm_shufflelo_epi16(px, _MM_SHUFFLE(3, 3, 3, 3)), _MM_SHUFFLE(3, 3, 3, 3));
}

// s over d for two pixels: colour lanes mixed by alpha; the alpha lane, with the source's set to 255,
// comes out as a + d.a × (255 − a) / 255.
inline __m128i over2(__m128i s, __m128i d) {
    const __m128i a = alphas(s);
    const __m128i ia = _mm_sub_epi16(_mm_set1_epi16(255), a);
    const __m128i full = _mm_set_epi16(255, 0, 0, 0, 255, 0, 0, 0);
    const __m128i keep = _mm_set_epi16(0, -1, -1, -1, 0, -1, -1, -1);
    s = _mm_or_si128(_mm_and_si128(s, keep), full);
    return div255x8(_mm_add_epi16(_mm_mullo_epi16(s, a), _mm_mullo_epi16(d, ia)));
}

inline __m128i over4(__m128i s, __m128i d) {
    const __m128i zero = _mm_setzero_si128();
    __m128i lo = over2(_mm_unpacklo_epi8(s, zero), _mm_unpacklo_epi8(d, zero));
    __m128i hi = over2(_mm_unpackhi_epi8(s, zero), _mm_unpackhi_epi8(d, zero));
    return _mm_packus_epi16(lo, hi);
}

inline __m128i modulate4(__m128i s, __m128i m16) {
    const __m128i zero = _mm_setzero_si128();
    __m128i lo = div255x8(_mm_mullo_epi16(_mm_unpacklo_epi8(s, zero), m16));
    __m128i hi = div255x8(_mm_mullo_epi16(_mm_unpackhi_epi8(s, zero), m16));
    return _mm_packus_epi16(lo, hi);
}

} // namespace
#endif

// blendOver leaves a pixel alone under alpha 0 and copies it under 255; the lanes' formula gives the
// same: 0 × s + 255 × d over 255 is d, and 255 × s over 255 is s.

void blendRow(const uint32_t* src, uint32_t* dst, int n) {
    int i = 0;
#if defined(__SSE2__)
    for (; i + 4 <= n; i += 4) {
        __m128i s = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src + i));
        __m128i d = _mm_loadu_si128(reinterpret_cast<const __m128i*>(dst + i));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + i), over4(s, d));
    }
#endif
    for (; i < n; ++i) dst[i] = blendOver(src[i], dst[i]);
}

void blendRowTinted(const uint32_t* src, uint32_t* dst, int n, uint32_t tint) {
    int i = 0;
#if defined(__SSE2__)
    const __m128i m16 = _mm_unpacklo_epi8(_mm_set1_epi32(static_cast<int>(tint)), _mm_setzero_si128());
    for (; i + 4 <= n; i += 4) {
        __m128i s = modulate4(_mm_loadu_si128(reinterpret_cast<const __m128i*>(src + i)), m16);
        __m128i d = _mm_loadu_si128(reinterpret_cast<const __m128i*>(dst + i));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + i), over4(s, d));
    }
#endif
    for (; i < n; ++i) dst[i] = blendOver(modulate(src[i], tint), dst[i]);
}

void blendColourRow(uint32_t* dst, int n, uint32_t colour) {
    int i = 0;
#if defined(__SSE2__)
    const __m128i s = _mm_set1_epi32(static_cast<int>(colour));
    for (; i + 4 <= n; i += 4) {
        __m128i d = _mm_loadu_si128(reinterpret_cast<const __m128i*>(dst + i));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + i), over4(s, d));
    }
#endif
    for (; i < n; ++i) dst[i] = blendOver(colour, dst[i]);
}

} // namespace pf
