#pragma once
#include "engine/Assets.h"
#include "engine/Behaviour.h"

namespace pf {

class AudioSource;

/// Fires `ball` from `spawnPoint` every `interval` seconds, pushed along the spawn point's x axis
/// (`left` wins over `right`); the cannon's body plays its up or down animation.
class Cannon : public Behaviour {
public:
    Ref<GameObject> cannon;
    TemplateRef ball;
    Ref<GameObject> spawnPoint;
    float interval = 0.3f;
    float power = 2;
    bool left = false;
    bool right = false;
    Ref<AudioSource> aS;

    void start() override;
    void Shoot();
};

} // namespace pf
