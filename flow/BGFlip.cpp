/*
 * Swaps the sprite's picture once at start; bg must be set beforehand.
 */
#include "flow/BGFlip.h"

#include "engine/Game.h"
#include "engine/render/SpriteRenderer.h"

namespace pf {

void BGFlip::start() {
    Ref<SpriteRenderer> sr = gameObject().getComponent<SpriteRenderer>();
    sr->picture = bg;
}

} // namespace pf
