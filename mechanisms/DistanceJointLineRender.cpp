/*
 * Draws two ropes as one bent line whose middle point is the joint's anchor. The children's
 * positions are read each frame, so the ends follow the body as it turns.
 */
#include "mechanisms/DistanceJointLineRender.h"

#include "engine/Game.h"
#include "engine/physics/DistanceJoint2D.h"
#include "engine/render/LineRenderer.h"
#include "mechanisms/DistanceJoint2Points.h"

namespace pf {

void DistanceJointLineRender::start() {
    myLine = gameObject().getComponent<LineRenderer>();
    myDis = gameObject().getComponent<DistanceJoint2D>();
    if (Knob) game().instantiate(Knob, ropeAnchor(myDis->connectedAnchor()), Vec3{});
    dressRope(*myLine, mat);
    // One point for each end and one for the shared anchor; this must precede the writes in
    // update.
    myLine->setPositionCount(3);
}

void DistanceJointLineRender::update() {
    GameObject& me = gameObject();
    // Without this child, point 0 keeps its last value.
    if (GameObject* a = me.child(0)) myLine->setPosition(0, a->position());
    myLine->setPosition(1, ropeAnchor(myDis->connectedAnchor()));
    if (GameObject* b = me.child(1)) myLine->setPosition(2, b->position());
}

} // namespace pf
