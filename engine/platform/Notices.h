#pragma once
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/Game.h"
#include "engine/ui/ScreenRect.h"

namespace pf {

/// Short messages the platform shows over the game (where a shared picture was kept, why a share did
/// not happen), one at a time, for a few seconds of unscaled time, with at most one button. A press on
/// a shown notice is taken before the game's canvases and colliders: a release on its button runs the
/// button's action, a release anywhere else on it closes it.
class Notices : public PointerTarget {
  public:
    struct Notice {
        std::string text;
        std::string button; ///< empty: no button
        std::function<void()> action;
        double until = 0; ///< unscaled time
    };
    /// Where a notice sits on a screen of w × h pixels (origin bottom left), above `bottomInset`.
    struct Layout {
        ScreenRect box;
        ScreenRect button; ///< empty when there is none
        std::vector<std::string> lines;
        float fontPixels = 0;
        float lineHeight = 0;
    };

    explicit Notices(Game& game) : game_(game) {}

    /// Replaces any notice shown now.
    void show(std::string text, double seconds, std::string button = {}, std::function<void()> action = {});
    void close() { current_.reset(); }
    [[nodiscard]] const Notice* current() const { return current_ ? &*current_ : nullptr; }
    /// Drops the notice whose time is up.
    void frameStarted(double unscaledTime);
    /// The notice shown now laid out on the game's screen, above the banner when one shows.
    [[nodiscard]] std::optional<Layout> layout() const;
    [[nodiscard]] static Layout layout(const Notice& n, int w, int h, float bottomInset);
    /// What the notice stays above on a w × h screen: the banner, while one shows.
    [[nodiscard]] float bottomInset(int w, int h) const;

    bool pointerPressed(Vec2 screen) override;
    void pointerReleased(Vec2 screen) override;
    [[nodiscard]] int pointerOrder() const override { return 1 << 20; }

  private:
    Game& game_;
    std::optional<Notice> current_;
    bool pressedOnButton_ = false;
};

} // namespace pf
