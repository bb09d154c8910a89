/*
 * Keeps one copy of this overlay across scene loads, destroys a second one when it starts, and
 * places the survivor relative to the main camera on each update.
 */
#include "flow/DestroyAfterLoad.h"

#include "engine/Camera.h"
#include "engine/Game.h"

namespace pf {

void DestroyAfterLoad::start() {
    if (DestroyAfterLoad* kept = game().instance<DestroyAfterLoad>(); kept && kept != this) {
        game().destroy(gameObject());
        // Leaving here keeps the duplicate from replacing the registered instance.
        return;
    }
    game().dontDestroyOnLoad(gameObject());
    game().setInstance(this);
}

void DestroyAfterLoad::update() {
    Camera* cam = game().mainCamera();
    if (!cam) throw MissingReference("no main camera to follow");
    gameObject().setPosition(cam->gameObject().position() + Vec3{0, 0, 10});
}

} // namespace pf
