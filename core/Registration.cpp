#include "core/Registration.h"

#include "engine/Registry.h"

namespace pf {

void registerCoreBehaviours(Registry&) {}

} // namespace pf
