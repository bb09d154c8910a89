#pragma once
#include "engine/Assets.h"
#include "engine/Behaviour.h"

namespace pf {

class AudioSource;

/// What carries pins. Hit by the ball, or by anything faster than `minVelocity`, it breaks loose:
/// its fixed joint goes (with one effect and sound), its hanging pin is knocked and its motion stops.
class PinHolder : public Behaviour {
public:
    TemplateRef particles;
    Ref<AudioSource> aS;
    float minVelocity = 1.5f;
    bool moving = false;
    bool circular = false;

    void start() override;
    void onCollisionEnter(const Collision2D& c) override;
    void Movement();

private:
    void breakLoose(const Collision2D& c);
};

} // namespace pf
