#pragma once
#include <string>
#include <vector>

#include "engine/Assets.h"
#include "engine/Behaviour.h"

namespace pf {

class UIImage;
class UIText;

/// The first time a player meets a level mechanism, a small card shows and names it ("Tap the bubble
/// to pop it"); once per player and mechanism. It covers nothing a shot needs: no press is taken, the
/// first press (or a few seconds) puts it away.
class MechanismCard : public Behaviour {
  public:
    Ref<GameObject> card;
    Ref<UIImage> image;
    Ref<UIText> text;
    /// One entry a mechanism, in the order levels bring them: the component type that shows it is in a
    /// level, its picture and its line.
    std::vector<std::string> types;
    std::vector<PictureRef> pictures;
    std::vector<std::string> texts;
    float showSeconds = 6;

    void start() override;
    void update() override;

    /// The entry shown in this level; -1 for none.
    [[nodiscard]] int shown() const { return shown_; }

  private:
    int shown_ = -1;
    double shownAt_ = 0;
    bool checked_ = false;
};

} // namespace pf
