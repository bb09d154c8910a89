#include "mechanisms/RotateScript.h"

#include "engine/GameObject.h"

namespace pf {

void RotateScript::update() {
    turnAboutOwnZ(gameObject(), Speed);
}

void turnAboutOwnZ(GameObject& o, float degrees) {
    Vec3 e = o.localEulerAngles();
    // A flat object keeps its angle as authored, without a round trip through a quaternion.
    if (e.x == 0 && e.y == 0) {
        o.setLocalEulerAngles({0, 0, e.z + degrees});
        return;
    }
    o.setLocalEulerAngles((o.localRotation() * Quat::fromEuler({0, 0, degrees})).toEuler());
}

} // namespace pf
