#pragma once
#include <string>

#include "engine/Behaviour.h"

namespace pf {

class NativeShare;
class UIText;

/// The win panel's Share button: shares a picture of the screen with a text that names the level (as
/// its label on screen reads) and the stars the panel lit.
class WinShare : public Behaviour {
  public:
    Ref<NativeShare> share;
    Ref<UIText> levelLabel;
    /// "{level}" and "{stars}" are filled in ("Level 12", "3 stars").
    std::string message = "I cleared {level} in Pinfall with {stars}!";

    void Share();
    /// The text for a level label and the saved stars (only 1 to 3 light any).
    [[nodiscard]] std::string textFor(const std::string& level, int stars) const;
};

} // namespace pf
