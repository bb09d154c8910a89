#include "mechanisms/Registration.h"

#include "engine/FieldCodecs.h"
#include "mechanisms/CircularMotion.h"

namespace pf {

void registerMechanismBehaviours(Registry& r) {
    r.add<CircularMotion>("CircularMotion")
        .field("speed", &CircularMotion::speed)
        .field("width", &CircularMotion::width)
        .field("height", &CircularMotion::height)
        .field("delaytimer", &CircularMotion::delaytimer);
}

} // namespace pf
