/*
 * Fills the registry with the camera type and its two authored fields, then has the drawing,
 * animation, audio and physics code add their types in turn.
 */
#include "engine/EngineTypes.h"

#include "engine/Camera.h"
#include "engine/FieldCodecs.h"
#include "engine/Registry.h"
#include "engine/render/DrawingTypes.h"
#include "engine/anim/AnimationTypes.h"
#include "engine/audio/AudioTypes.h"
#include "engine/physics/PhysicsTypes.h"

namespace pf {

void registerEngineTypes(Registry& r) {
    r.add<Camera>("Camera").field("orthographicSize", &Camera::orthographicSize).field("background", &Camera::background);
    registerDrawingTypes(r);
    registerAnimationTypes(r);
    registerAudioTypes(r);
    registerPhysicsTypes(r);
}

} // namespace pf
