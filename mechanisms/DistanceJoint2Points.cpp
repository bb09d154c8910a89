/*
 * Draws a two-point rope, rewriting both ends each frame as the body swings. Its two free
 * functions also serve the other rope behaviours, so a change to them alters those ropes too.
 */
#include "mechanisms/DistanceJoint2Points.h"

#include "engine/Game.h"
#include "engine/physics/DistanceJoint2D.h"
#include "engine/render/LineRenderer.h"

namespace pf {

Vec3 ropeAnchor(Vec2 connectedAnchor) {
    return {connectedAnchor.x, connectedAnchor.y, 0};
}

void dressRope(LineRenderer& line, Color mat) {
    line.startColor = mat;
    line.endColor = mat;
    line.roundCaps = true;
    // The points written each frame are world positions, so the line must not apply its object's
    // transform.
    line.useWorldSpace = true;
}

void DistanceJoint2Points::start() {
    myLine = gameObject().getComponent<LineRenderer>();
    myDis = gameObject().getComponent<DistanceJoint2D>();
    if (Knob) game().instantiate(Knob, ropeAnchor(myDis->connectedAnchor()), Vec3{});
    dressRope(*myLine, mat);
}

void DistanceJoint2Points::update() {
    myLine->setPosition(0, gameObject().position() + Vec3{0, 0.25f, 0});
    myLine->setPosition(1, ropeAnchor(myDis->connectedAnchor()));
}

} // namespace pf
