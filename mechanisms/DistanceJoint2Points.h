#pragma once
#include "engine/Assets.h"
#include "engine/Behaviour.h"

namespace pf {

class DistanceJoint2D;
class LineRenderer;

/// The rope of a body hanging on a distance joint: a line from a quarter unit above the body to the
/// joint's anchor, with a knob placed once at the anchor.
class DistanceJoint2Points : public Behaviour {
public:
    Ref<LineRenderer> myLine;
    TemplateRef Knob;
    /// The rope's colour (its material).
    Color mat{0.36f, 0.23f, 0.1f, 1};
    Ref<DistanceJoint2D> myDis;

    void start() override;
    void update() override;
};

/// The joint's connected anchor as the world point a fixed rope hangs from.
Vec3 ropeAnchor(Vec2 connectedAnchor);
/// Gives a rope line its look: colour, round caps.
void dressRope(LineRenderer& line, Color mat);

} // namespace pf
