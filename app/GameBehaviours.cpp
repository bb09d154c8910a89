/*
 * Fills one registry by handing it to the engine's registration function first and then to those
 * of the game's areas; a new area needs its own call here.
 */
#include "app/GameBehaviours.h"

#include "ads/Registration.h"
#include "core/Registration.h"
#include "flip/Registration.h"
#include "flow/Registration.h"
#include "launchers/Registration.h"
#include "mechanisms/Registration.h"
#include "engine/EngineTypes.h"
#include "engine/Registry.h"

namespace pf {

void registerGameBehaviours(Registry& r) {
    registerEngineTypes(r);
    registerCoreBehaviours(r);
    registerFlowBehaviours(r);
    registerMechanismBehaviours(r);
    registerAdBehaviours(r);
    registerFlipBehaviours(r);
    registerLauncherBehaviours(r);
}

} // namespace pf
