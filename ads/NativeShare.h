#pragma once
#include <string>

#include "engine/Behaviour.h"

namespace pf {

/// Shares a picture of the screen with a text through the phone's share dialog: captures the screen
/// to a PNG in the app's data folder, waits for the file, then hands file and text to the dialog.
/// A capture that has not appeared after a few seconds of unscaled time is given up, with a notice.
class NativeShare : public Behaviour {
  public:
    std::string ScreenshotName = "screenshot.png";

    void ShareScreenshotWithText(const std::string& text);
    void Share(const std::string& shareText, const std::string& imagePath, const std::string& url,
               const std::string& subject = "");

    /// How long a share waits for its capture, in seconds of unscaled time.
    static constexpr double kCaptureWait = 4;

    /// The capture's name must stay inside the data folder.
    [[nodiscard]] std::string validate() const override;

  private:
    Routine delayedShare(std::string screenShotPath, std::string text);
};

} // namespace pf
