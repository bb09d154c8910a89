/*
 * Shares a screenshot and a text through Android's chooser. ShareScreenshotWithText() clears the
 * old file and requests a capture, delayedShare() waits across frames until the new file exists,
 * and Share() builds and starts the Android intent.
 */
#include "ads/NativeShare.h"

#include "engine/Game.h"
#include "engine/platform/Platform.h"

namespace pf {

namespace {
constexpr float kPoll = 0.05f;
constexpr double kNoticeSeconds = 5;
} // namespace

// An empty result means valid. "shots/a.png" is refused because the name is appended to the data
// folder's path, and a file already at that path gets deleted before the capture.
std::string NativeShare::validate() const {
    if (ScreenshotName.empty() || ScreenshotName == "." || ScreenshotName == ".." ||
        ScreenshotName.find('/') != std::string::npos)
        return "ScreenshotName must be a file name without folders, got \"" + ScreenshotName + "\"";
    return {};
}

void NativeShare::ShareScreenshotWithText(const std::string& text) {
    AppStorage& storage = game().platform().storage();
    const std::string path = storage.persistentDataPath() + "/" + ScreenshotName;
    // An earlier share's capture must not pass for this one's.
    if (AppStorage::fileExists(path)) AppStorage::deleteFile(path);
    game().requestScreenCapture(path);
    delayedShare(path, text);
}

// Takes both strings by value because the coroutine outlives its caller's arguments across each
// co_await.
Routine NativeShare::delayedShare(std::string screenShotPath, std::string text) {
    Game* g = &game();
    const double giveUpAt = g->time().unscaledTime + kCaptureWait;
    while (!AppStorage::fileExists(screenShotPath)) {
        if (g->time().unscaledTime >= giveUpAt) {
            g->platform().notices().show("The screenshot could not be taken; nothing was shared.",
                                         kNoticeSeconds);
            co_return;
        }
        // Polls every 0.05 s of game time, but a stopped or slowed game still gives up in time.
        const double pollAt = g->time().time + kPoll;
        // A check at game time 2.0 is repeated at about 2.05; the 1e-9 absorbs rounding when a
        // frame lands right on that moment. The unscaled deadline also ends the wait when game
        // time stands still.
        co_await until([g, pollAt, giveUpAt] {
            return g->time().time + 1e-9 >= pollAt || g->time().unscaledTime >= giveUpAt;
        });
    }
    Share(text, screenShotPath, "", "");
}

// The image goes in as the stream extra and the text as a separate one; subject becomes the
// chooser's title.
void NativeShare::Share(const std::string& shareText, const std::string& imagePath,
                        const std::string& /*url*/, const std::string& subject) {
    ShareBridge& android = game().platform().share();
    JavaObject intentClass = android.javaClass("android.content.Intent");
    JavaObject intent = android.newObject("android.content.Intent");
    android.call(intent, "setAction", {android.getStatic(intentClass, "ACTION_SEND")});
    JavaObject uriClass = android.javaClass("android.net.Uri");
    JavaValue uri = android.callStatic(uriClass, "parse", {"file://" + imagePath});
    android.call(intent, "putExtra", {android.getStatic(intentClass, "EXTRA_STREAM"), uri});
    android.call(intent, "setType", {std::string("image/png")});
    android.call(intent, "putExtra", {android.getStatic(intentClass, "EXTRA_TEXT"), shareText});
    JavaObject activity = android.currentActivity();
    JavaValue chooser = android.callStatic(intentClass, "createChooser", {intent, subject});
    android.call(activity, "startActivity", {chooser});
}

} // namespace pf
