#pragma once
#include "engine/Assets.h"
#include "engine/Behaviour.h"

namespace pf {

class AudioSource;
class Rigidbody2D;

/// A floating trap: the ball flying in is caught (the bubble rides on it, the ball slows and floats
/// up); a tap on the bubble bursts it and the ball falls again. A bubble that floats off the screen
/// with its ball can no longer be tapped: the ball is spent and the bubble goes.
class Bubble : public Behaviour {
public:
    Ref<Rigidbody2D> otherRb;
    float initialSize = 0;
    Ref<AudioSource> aS;
    SoundRef bubbleIn;
    SoundRef bubbleBurst;

    void start() override;
    void update() override;
    void onTriggerEnter(Collider2D& other) override;
    void onPointerDown() override;

private:
    [[nodiscard]] bool offScreen();
};

} // namespace pf
