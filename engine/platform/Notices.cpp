/*
 * Holds the one message shown over the game and turns presses on it into closing it or running its
 * button's action. show() stamps the notice with an end time, and frameStarted() drops it once
 * that time is reached. The layout is worked out afresh from the screen size and the ad banner at
 * each request, so pointer tests follow the current screen. A press only notes whether it began on
 * the button; the release decides what happens.
 */
#include "engine/platform/Notices.h"

#include <algorithm>
#include <cmath>

#include "engine/platform/AdSdk.h"
#include "engine/platform/Platform.h"

namespace pf {

namespace {

/// Splits at '\n' and wraps lines longer than `width` characters, at a '/' or a space where there is
/// one (paths break after their separators), else anywhere.
std::vector<std::string> wrap(const std::string& text, size_t width) {
    std::vector<std::string> out;
    size_t start = 0;
    // start may equal the size, so an empty text gives one empty line and a text ending in '\n'
    // gives an empty last line.
    while (start <= text.size()) {
        size_t end = text.find('\n', start);
        std::string line = text.substr(start, end == std::string::npos ? std::string::npos : end - start);
        while (line.size() > width) {
            // Searching back from width - 1 keeps the separator on the line it ends. With width
            // 10, "/home/user/pics" is cut after index 5 into "/home/" and "user/pics".
            size_t cut = line.find_last_of("/ ", width - 1);
            // A separator at index 0 counts as none. The cut is then the full width, so each pass
            // still shortens the line and the loop ends.
            cut = cut == std::string::npos || cut == 0 ? width : cut + 1;
            std::string head = line.substr(0, cut);
            while (!head.empty() && head.back() == ' ')
                head.pop_back();
            out.push_back(head);
            line.erase(0, cut);
        }
        out.push_back(line);
        if (end == std::string::npos) break;
        start = end + 1;
    }
    return out;
}

} // namespace

void Notices::show(std::string text, double seconds, std::string button, std::function<void()> action) {
    current_ =
        Notice{std::move(text), std::move(button), std::move(action), game_.time().unscaledTime + seconds};
    // A press begun on the replaced notice must not set off the new one's button when it is
    // released.
    pressedOnButton_ = false;
}

void Notices::frameStarted(double unscaledTime) {
    if (current_ && unscaledTime >= current_->until) current_.reset();
}

Notices::Layout Notices::layout(const Notice& n, int w, int h, float bottomInset) {
    const float fw = static_cast<float>(w), fh = static_cast<float>(h);
    Layout l;
    l.fontPixels = std::max(8.0f, std::round(fh * 0.021f));
    l.lineHeight = l.fontPixels * 1.35f;
    const float pad = fh * 0.016f;
    l.box.w = fw * 0.92f;
    l.box.x = (fw - l.box.w) / 2;
    // DejaVu Sans is a little over half as wide as it is high.
    const size_t chars =
        std::max<size_t>(8, static_cast<size_t>((l.box.w - 2 * pad) / (l.fontPixels * 0.6f)));
    l.lines = wrap(n.text, chars);
    const float buttonH = n.button.empty() ? 0 : fh * 0.05f;
    l.box.h = 2 * pad + static_cast<float>(l.lines.size()) * l.lineHeight + (buttonH > 0 ? buttonH + pad : 0);
    l.box.y = bottomInset + fh * 0.02f;
    // The origin is at the bottom, so the button lies below the text, one pad above the box's
    // lower edge, and spans 30% to 70% of the width.
    if (buttonH > 0) l.button = {fw * 0.5f - fw * 0.2f, l.box.y + pad, fw * 0.4f, buttonH};
    return l;
}

float Notices::bottomInset(int w, int h) const {
    Platform& p = game_.platform();
    return p.hasAds() && p.ads().bannerVisible() ? static_cast<float>(AdSdk::smartBannerHeight(w, h)) : 0.0f;
}

std::optional<Notices::Layout> Notices::layout() const {
    if (!current_) return std::nullopt;
    const int w = game_.screenWidth(), h = game_.screenHeight();
    return layout(*current_, w, h, bottomInset(w, h));
}

bool Notices::pointerPressed(Vec2 screen) {
    auto l = layout();
    if (!l || !l->box.contains(screen)) return false;
    pressedOnButton_ = l->button.w > 0 && l->button.contains(screen);
    return true;
}

void Notices::pointerReleased(Vec2 screen) {
    auto l = layout();
    if (!l) return;
    bool onButton = pressedOnButton_ && l->button.contains(screen);
    pressedOnButton_ = false;
    // The action may show a notice of its own: this one goes first.
    std::function<void()> action = onButton && current_ ? current_->action : nullptr;
    // The action was copied out above because closing destroys the notice that owns it.
    close();
    if (action) action();
}

} // namespace pf
