#pragma once
#include "engine/Behaviour.h"

namespace pf {

class AudioSource;

/// The play-area boundary: bodies that leave it go 1.5 s later, except a ball caught in a bubble
/// and bubbles themselves.
class OutsideDestroy : public Behaviour {
public:
    Ref<AudioSource> aS;

    void start() override;
    void onTriggerExit(Collider2D& other) override;
};

} // namespace pf
