#pragma once
#include <string>

#include "engine/Behaviour.h"

namespace pf {

class UIText;

/// The way into and around the bonus scenes: buttons open a scene by name, go back or go on to the
/// next bonus scene. In a bonus scene it also gives the HUD's label its title and takes the back key
/// to `backScene` (after the HUD's own handling, so its scene load is the one that counts).
class BonusMenu : public Behaviour {
  public:
    /// Where Back and the back key go; "" leaves the back key alone.
    std::string backScene;
    std::string nextScene;
    std::string title;
    Ref<UIText> label;

    void lateUpdate() override;

    void Open(const std::string& scene);
    void Back();
    void Next();

  private:
    bool titled = false;
};

} // namespace pf
