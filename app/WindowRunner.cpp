#include "app/WindowRunner.h"

#include <cstdio>

#include <SDL.h>

namespace pf {

int runWindow(const RunOptions&) {
    if (SDL_Init(SDL_INIT_VIDEO) != 0) {
        std::fprintf(stderr, "error: cannot open a window (%s); run with --headless for play without a display\n", SDL_GetError());
        return 2;
    }
    SDL_Quit();
    std::fprintf(stderr, "error: window play is not built yet; run with --headless\n");
    return 2;
}

} // namespace pf
