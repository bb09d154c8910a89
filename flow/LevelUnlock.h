#pragma once
#include "engine/Assets.h"
#include "engine/Behaviour.h"

namespace pf {

class UIButton;
class UIImage;
class UIText;

/// One level button of the selection screen: open once the level before it has been passed (or always,
/// for the first level), locked otherwise. Reads the saved settings every frame, so a change shows at once.
/// The D key erases all saved settings once the player confirms.
class LevelUnlock : public Behaviour {
public:
    /// This button is level previousLevel + 1.
    int previousLevel = 0;
    PictureRef locked;
    PictureRef unlockedHolder;
    bool lvl1 = false;
    Ref<UIText> text;
    Ref<UIImage> pinImage;
    Ref<UIButton> button;

    void update() override;
};

} // namespace pf
