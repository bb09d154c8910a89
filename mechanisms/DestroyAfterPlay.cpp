/*
 * Schedules Des by name after the clip's length, or after zero seconds when there is no audio
 * source.
 */
#include "mechanisms/DestroyAfterPlay.h"

#include "engine/Game.h"
#include "engine/audio/AudioSource.h"

namespace pf {

void DestroyAfterPlay::start() {
    game().dontDestroyOnLoad(gameObject());
    auto* s = gameObject().getComponent<AudioSource>();
    invoke("Des", s ? s->clipLength() : 0.0f);
}

void DestroyAfterPlay::Des() {
    game().destroy(gameObject());
}

} // namespace pf
