/*
 * Draws a straight rope from the body's centre to its hinge's connected anchor, using the shared
 * rope helpers. The body needs both a line renderer and a hinge, while the knob is optional.
 */
#include "mechanisms/LineRenderScript.h"

#include "engine/Game.h"
#include "engine/physics/HingeJoint2D.h"
#include "engine/render/LineRenderer.h"
#include "mechanisms/DistanceJoint2Points.h"

namespace pf {

void LineRenderScript::start() {
    myLine = gameObject().getComponent<LineRenderer>();
    hinge_ = gameObject().getComponent<HingeJoint2D>();
    if (Knob) game().instantiate(Knob, ropeAnchor(hinge_->connectedAnchor()), Vec3{});
    dressRope(*myLine, mat);
}

void LineRenderScript::update() {
    myLine->setPosition(0, gameObject().position());
    myLine->setPosition(1, ropeAnchor(hinge_->connectedAnchor()));
}

} // namespace pf
