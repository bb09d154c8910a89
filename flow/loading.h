#pragma once
#include <memory>

#include "engine/Behaviour.h"

namespace pf {

struct AsyncSceneLoad;

/// The loading scene: loads "GamePlay" in the background and lets it appear 5 seconds after the start
/// (or once it has loaded, if that takes longer).
class loading : public Behaviour {
public:
    void start() override;
    void ActivateScene();

private:
    Routine load();

    std::shared_ptr<AsyncSceneLoad> async;
};

} // namespace pf
