#pragma once

namespace pf {

/// Whether the player is at a desktop session that can show a browser, a file manager and a
/// clipboard: SDL's video is up on a real display (not the headless offscreen or dummy drivers).
struct Desktop {
    [[nodiscard]] static bool available();
};

} // namespace pf
