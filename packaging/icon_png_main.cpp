// Draws the game's SVG icon as a square PNG, for the icon theme's fixed-size folders.
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include <SDL.h>
#include <SDL_image.h>

namespace {

// SDL_image's SVG reader smooths edges over few samples; small icons come out cleaner drawn large
// and averaged down, with colours weighted by their coverage.
SDL_Surface* shrunk(SDL_Surface* big, int factor) {
    // RGBA32 fixes the byte order as R, G, B, A on any platform, which the indexing of p and q
    // relies on.
    SDL_Surface* src = SDL_ConvertSurfaceFormat(big, SDL_PIXELFORMAT_RGBA32, 0);
    if (!src) return nullptr;
    // Division drops any remainder, but main() passes exact multiples: size 48 is drawn at 192 and
    // comes back to 48.
    const int w = src->w / factor, h = src->h / factor;
    SDL_Surface* out = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
    if (out) {
        for (int y = 0; y < h; ++y) {
            for (int x = 0; x < w; ++x) {
                uint64_t r = 0, g = 0, b = 0, a = 0;
                for (int j = 0; j < factor; ++j) {
                    const auto* row =
                        static_cast<const uint8_t*>(src->pixels) + (y * factor + j) * src->pitch;
                    for (int i = 0; i < factor; ++i) {
                        const uint8_t* p = row + (x * factor + i) * 4;
                        // Weighting by alpha keeps the hidden colour of clear pixels from tinting
                        // the edges.
                        r += uint64_t{p[0]} * p[3];
                        g += uint64_t{p[1]} * p[3];
                        b += uint64_t{p[2]} * p[3];
                        a += p[3];
                    }
                }
                auto* q = static_cast<uint8_t*>(out->pixels) + y * out->pitch + x * 4;
                const uint64_t n = uint64_t(factor) * factor;
                // Adding half the divisor rounds to nearest, and a fully clear block skips the
                // division by zero. One opaque red pixel among 15 clear ones gives red 65025 / 255
                // = 255 and alpha (255 + 8) / 16 = 16.
                q[0] = a ? static_cast<uint8_t>((r + a / 2) / a) : 0;
                q[1] = a ? static_cast<uint8_t>((g + a / 2) / a) : 0;
                q[2] = a ? static_cast<uint8_t>((b + a / 2) / a) : 0;
                q[3] = static_cast<uint8_t>((a + n / 2) / n);
            }
        }
    }
    SDL_FreeSurface(src);
    return out;
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 4) {
        std::fprintf(stderr, "usage: %s ICON.svg OUT.png SIZE\n", argv[0]);
        return 2;
    }
    // Stays 0 if stoi throws, so the range check below also reports text that is not a number.
    int size = 0;
    try {
        size = std::stoi(argv[3]);
    } catch (const std::exception&) {
    }
    if (size < 1 || size > 1024) {
        std::fprintf(stderr, "error: size \"%s\" is not a number of pixels from 1 to 1024\n", argv[3]);
        return 2;
    }
    const int factor = 4;
    SDL_RWops* in = SDL_RWFromFile(argv[1], "rb");
    SDL_Surface* big = in ? IMG_LoadSizedSVG_RW(in, size * factor, size * factor) : nullptr;
    // The loader does not take over the stream, so it is closed here whether or not loading
    // worked.
    if (in) SDL_RWclose(in);
    if (!big) {
        std::fprintf(stderr, "error: %s: %s\n", argv[1], SDL_GetError());
        return 1;
    }
    // The loader keeps the drawing's proportions, so one that is not square comes back short on
    // one side.
    if (big->w != size * factor || big->h != size * factor) {
        std::fprintf(stderr, "error: %s is not square (%dx%d)\n", argv[1], big->w, big->h);
        SDL_FreeSurface(big);
        return 1;
    }
    SDL_Surface* image = shrunk(big, factor);
    SDL_FreeSurface(big);
    // A failed shrink becomes -1 and shares the error report and exit code of a failed save.
    const int saved = image ? IMG_SavePNG(image, argv[2]) : -1;
    if (saved != 0) std::fprintf(stderr, "error: %s: %s\n", argv[2], SDL_GetError());
    // SDL_FreeSurface ignores null, so no check is needed.
    SDL_FreeSurface(image);
    return saved == 0 ? 0 : 1;
}
