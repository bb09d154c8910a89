/*
 * Exposes Animator to authored data: its controller as a field, its trigger and play methods as
 * named operations.
 */
#include "engine/anim/AnimationTypes.h"

#include "engine/Registry.h"
#include "engine/anim/Animator.h"

namespace pf {

void registerAnimationTypes(Registry& r) {
    r.add<Animator>("Animator")
        .field("controller", &Animator::controller)
        .op("SetTrigger", &Animator::setTrigger)
        .op("ResetTrigger", &Animator::resetTrigger)
        .op("Play", &Animator::play);
}

} // namespace pf
