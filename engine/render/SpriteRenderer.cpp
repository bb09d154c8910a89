/*
 * Gives a sprite's unscaled world size and rejects negative sizes.
 */
#include "engine/render/SpriteRenderer.h"

#include <fmt/format.h>

#include "engine/render/PictureInfo.h"

namespace pf {

Vec2 SpriteRenderer::worldSize() const {
    // One non-zero side is enough to keep size as it is: [2, 0] stays [2, 0].
    if (size.x != 0 || size.y != 0 || !picture) return size;
    return pictureSize(game(), picture.path) / 100.0f;
}

std::string SpriteRenderer::validate() const {
    if (size.x < 0 || size.y < 0)
        return fmt::format("size must not be negative, got [{}, {}]", size.x, size.y);
    return {};
}

} // namespace pf
