#include "engine/EngineTypes.h"

#include "engine/Camera.h"
#include "engine/FieldCodecs.h"
#include "engine/Registry.h"

namespace pf {

void registerEngineTypes(Registry& r) {
    r.add<Camera>("Camera").field("orthographicSize", &Camera::orthographicSize).field("background", &Camera::background);
}

} // namespace pf
