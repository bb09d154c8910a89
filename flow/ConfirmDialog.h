#pragma once
#include <cstdint>
#include <functional>
#include <string>

#include "engine/Behaviour.h"

namespace pf {

class UIText;

/// A yes/no question over the screen, asked before something that cannot be undone (erasing the
/// progress, quitting). Lives on an object that stays active; `panel` is shown while a question is up.
/// The back key answers no.
class ConfirmDialog : public Behaviour {
  public:
    Ref<GameObject> panel;
    Ref<UIText> question;
    Ref<UIText> yesLabel;

    /// Shows the question; `onYes` runs when the player agrees. A question already up stays as it is.
    void ask(const std::string& text, const std::string& yes, std::function<void()> onYes);
    void Yes();
    void No();
    [[nodiscard]] bool isOpen() const;
    /// Open, or answered during this frame: the back key of this frame belongs to the dialog.
    [[nodiscard]] bool busy() const;

    /// The dialog of the loaded scene, if it has one.
    static ConfirmDialog* of(Game& game);

    void start() override;
    void lateUpdate() override;

  private:
    void close();

    std::function<void()> onYes_;
    uint64_t openedFrame_ = 0;
    uint64_t closedFrame_ = UINT64_MAX;
};

/// Asks before every saved setting is erased (progress, counters, choices); without a dialog in the
/// scene nothing is erased.
void askToEraseEverything(Game& game);

} // namespace pf
