#pragma once
#include <vector>

#include "engine/Assets.h"
#include "engine/Behaviour.h"

namespace pf {

class ParticleSystem;

/// A magnet's detection zone: the ball inside shows the `on` picture and starts the sparks; leaving
/// shows `off` again. The sparks, once started, are left to run.
class MagnetSpriteChange : public Behaviour {
public:
    PictureRef on;
    PictureRef off;
    /// Items 0 and 1 are used.
    std::vector<Ref<ParticleSystem>> particles;

    void start() override;
    void onTriggerEnter(Collider2D& other) override;
    void onTriggerExit(Collider2D& other) override;
    Routine particlesPlay();

private:
    void showPicture(const PictureRef& p);
};

} // namespace pf
