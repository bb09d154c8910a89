#pragma once
#include "engine/Assets.h"
#include "engine/Behaviour.h"

namespace pf {

class DistanceJoint2D;
class LineRenderer;

/// A V of two ropes: from the body's first child up to the distance joint's anchor and down to its
/// second child.
class DistanceJointLineRender : public Behaviour {
public:
    Ref<LineRenderer> myLine;
    TemplateRef Knob;
    Color mat{0.36f, 0.23f, 0.1f, 1};
    Ref<DistanceJoint2D> myDis;

    void start() override;
    void update() override;
};

} // namespace pf
