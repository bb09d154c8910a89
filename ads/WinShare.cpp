/*
 * Fills a message template with the level's name and the saved star count, then hands the text to
 * the screenshot share.
 */
#include "ads/WinShare.h"

#include "ads/NativeShare.h"
#include "core/Vocabulary.h"
#include "engine/Game.h"
#include "engine/ui/UIText.h"

namespace pf {

namespace {
void fill(std::string& s, const std::string& key, const std::string& value) {
    // The search resumes after the inserted value, so a value that itself contains the key is not
    // expanded again and the loop ends.
    for (size_t at = s.find(key); at != std::string::npos; at = s.find(key, at + value.size()))
        s.replace(at, key.size(), value);
}
} // namespace

std::string WinShare::textFor(const std::string& level, int stars) const {
    const int lit = vocab::starsLit(stars);
    std::string out = message;
    fill(out, "{level}", level);
    fill(out, "{stars}", lit == 0 ? "no stars" : lit == 1 ? "1 star" : std::to_string(lit) + " stars");
    return out;
}

void WinShare::Share() {
    const std::string level = levelLabel ? levelLabel->text : "Level " + game().activeSceneName();
    share->ShareScreenshotWithText(textFor(level, game().settings().getInt(vocab::kStars)));
}

} // namespace pf
