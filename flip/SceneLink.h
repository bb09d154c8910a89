#pragma once
#include <string>

#include "engine/Behaviour.h"

namespace pf {

/// A way between screens: `Open` (bound to a button) loads `scene`; with `onBackKey` the back key does
/// too. The main menu reaches the flip mode through one, and the flip menus go back through another.
class SceneLink : public Behaviour {
  public:
    std::string scene;
    bool onBackKey = false;

    [[nodiscard]] std::string validate() const override;
    void update() override;
    void Open();
};

} // namespace pf
