#pragma once
#include "engine/Assets.h"
#include "engine/Behaviour.h"

namespace pf {

class AudioSource;

/// A one-shot switch: the ball hitting it shows `off`, makes it hollow and does one thing to `target`
/// (the first flag set wins). For the starting and appearing actions the target is held in the
/// opposite state from the moment the scene is built.
class ButtonLvl4 : public Behaviour {
public:
    PictureRef off;
    Ref<GameObject> target;
    bool animStart = false;
    bool objDisappear = false;
    bool animStop = false;
    bool cannonStart = false;
    bool fanStart = false;
    bool fanStop = false;
    bool objAppear = false;
    Ref<AudioSource> aS;

    /// The hold runs here, before any object's first-active step: a held cannon must not schedule its
    /// shots, a hidden target must not start at all.
    void awake() override;
    void onCollisionEnter(const Collision2D& c) override;

private:
    void press();
    void setFan(GameObject& t, bool on, bool hold);
};

} // namespace pf
