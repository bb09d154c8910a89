#pragma once
#include <string>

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
    /// Shows the button open (the pin on its holder, the number, tappable), as a level won out of
    /// order is shown whatever the level before it says.
    void showOpen();

  private:
    void showLocked();
    enum class Shown { Nothing, Open, Locked };
    // What the button shows now: it is only written again when that is to change, so a screen of
    // buttons costs little per frame.
    Shown shown_ = Shown::Nothing;
    std::string key_; // the saved setting of the level before this one
    int keyFor_ = -1;
};

} // namespace pf
