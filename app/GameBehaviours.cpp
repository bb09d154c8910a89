#include "app/GameBehaviours.h"

#include "core/Registration.h"
#include "engine/EngineTypes.h"
#include "engine/Registry.h"

namespace pf {

void registerGameBehaviours(Registry& r) {
    registerEngineTypes(r);
    registerCoreBehaviours(r);
}

} // namespace pf
