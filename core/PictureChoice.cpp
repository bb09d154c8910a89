/*
 * Draws an index and puts that picture on the object's sprite renderer.
 */
#include "core/PictureChoice.h"

#include "engine/Game.h"
#include "engine/render/SpriteRenderer.h"

namespace pf {

void pickRandomPicture(GameObject& o, const std::vector<PictureRef>& pictures) {
    int r = o.game().random().range(0, static_cast<int>(pictures.size()));
    auto* sr = o.getComponent<SpriteRenderer>();
    if (!sr) throw MissingReference("no sprite to give a look to");
    // The list must not be empty: at() throws for every index then.
    sr->picture = pictures.at(static_cast<size_t>(r));
}

} // namespace pf
