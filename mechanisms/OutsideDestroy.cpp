/*
 * Schedules the removal of objects whose colliders leave the trigger, choosing by tag and, for the
 * player, by the controller's bubble state.
 */
#include "mechanisms/OutsideDestroy.h"

#include "core/PlayerController1New.h"
#include "core/Vocabulary.h"
#include "engine/Game.h"
#include "engine/audio/AudioSource.h"
#include "engine/physics/Collider2D.h"

namespace pf {

namespace {
constexpr float kDestroyDelay = 1.5f;
}

void OutsideDestroy::start() {
    aS = gameObject().getComponent<AudioSource>();
}

void OutsideDestroy::onTriggerExit(Collider2D& other) {
    GameObject& o = other.gameObject();
    // A collider switched off inside the area (the pouch between shots) has not left it.
    if (!other.isActiveAndEnabled()) return;
    if (o.compareTag(vocab::kPlayer)) {
        auto* pc = o.getComponent<PlayerController1New>();
        if (!pc) {
            // A player object without the controller is removed too, but without the sound.
            game().destroy(o, kDestroyDelay);
        } else if (!pc->inBubble) {
            if (AudioSource* s = aS.get()) s->play();
            game().destroy(o, kDestroyDelay);
        }
    } else if (!o.compareTag(vocab::kBubble)) {
        game().destroy(o, kDestroyDelay);
    }
    // Reached for bubbles and spared balls as well, so a logged name does not mean a removal.
    game().log().write(o.name());
}

} // namespace pf
