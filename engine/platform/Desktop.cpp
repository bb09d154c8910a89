/*
 * Asks SDL afresh on each call, so the answer is false until its video subsystem is initialised.
 */
#include "engine/platform/Desktop.h"

#include <cstring>

#include <SDL.h>

namespace pf {

bool Desktop::available() {
    if (SDL_WasInit(SDL_INIT_VIDEO) == 0) return false;
    const char* driver = SDL_GetCurrentVideoDriver();
    return driver && std::strcmp(driver, "offscreen") != 0 && std::strcmp(driver, "dummy") != 0;
}

} // namespace pf
