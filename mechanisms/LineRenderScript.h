#pragma once
#include "engine/Assets.h"
#include "engine/Behaviour.h"

namespace pf {

class HingeJoint2D;
class LineRenderer;

/// The rope of a body on a hinge joint: a line from the body's centre to the hinge's anchor, with a
/// knob placed once at the anchor.
class LineRenderScript : public Behaviour {
public:
    Ref<LineRenderer> myLine;
    TemplateRef Knob;
    Color mat{0.36f, 0.23f, 0.1f, 1};

    void start() override;
    void update() override;

private:
    Ref<HingeJoint2D> hinge_;
};

} // namespace pf
