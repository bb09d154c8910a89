#pragma once
#include "engine/Behaviour.h"

namespace pf {

/// Background music that plays on through scene loads. When a scene brings a second music object (tag
/// "BGMusic"), the second one found goes.
class BGMusic : public Behaviour {
public:
    void start() override;
};

} // namespace pf
