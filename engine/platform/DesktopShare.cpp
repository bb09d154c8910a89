/*
 * Shares a screenshot by keeping a numbered copy in the data folder, with its text beside it under
 * the same number, and telling the player where it is. Both files are first written under a
 * temporary name and then placed under the final one. On a desktop the path also goes to the
 * clipboard; elsewhere the path and text go to the log. The notice offers a button that opens the
 * folder.
 */
#include "engine/platform/DesktopShare.h"

#include <charconv>
#include <filesystem>
#include <fstream>

#include <SDL.h>
#include <fmt/format.h>

#include "engine/Log.h"
#include "engine/platform/AppStorage.h"
#include "engine/platform/Desktop.h"
#include "engine/platform/Notices.h"
#include "engine/platform/PlatformSettings.h"
#include "engine/platform/ProcessLauncher.h"
#include "engine/platform/ShareBridge.h"

namespace fs = std::filesystem;

namespace pf {

namespace {

constexpr double kNoticeSeconds = 6;
// shareNumber counts on this being six characters long, so a different length means changing its
// offsets too.
constexpr const char* kPrefix = "share-";

/// N of a "share-N.png" or "share-N.txt", or 0.
long shareNumber(const std::string& name) {
    // Eleven is the shortest valid name: six for the prefix, one digit, four for the extension.
    // For "share-12.png" the digits start at 6 and run for 12 - 10 = 2 characters, giving 12.
    if (!name.starts_with(kPrefix) || name.size() < 11) return 0;
    std::string_view ext(name.data() + name.size() - 4, 4);
    if (ext != ".png" && ext != ".txt") return 0;
    std::string_view digits(name.data() + 6, name.size() - 10);
    long n = 0;
    auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), n);
    // The whole middle part must be a number, so "share-3a.png" gives 0, as do a negative number
    // and one too large for long.
    return ec == std::errc() && end == digits.data() + digits.size() && n > 0 ? n : 0;
}

/// Moves `from` to `to` unless something is there already.
bool placeNew(const fs::path& from, const fs::path& to, std::error_code& ec) {
    // A hard link fails on an existing name, where a rename would replace it.
    fs::create_hard_link(from, to, ec);
    if (!ec) {
        // The file already has its final name here, so failing to remove the old one still counts
        // as success.
        fs::remove(from, ec);
        ec.clear();
        return true;
    }
    if (ec == std::errc::file_exists) return false;
    // No hard links on this file system: check, then rename (the game is the folder's only writer).
    ec.clear();
    if (fs::exists(to, ec)) return false;
    fs::rename(from, to, ec);
    return !ec;
}

} // namespace

DesktopShare::DesktopShare(Log& log, ProcessLauncher& launcher, AppStorage& storage, Notices& notices,
                           const PlatformSettings& settings, ErrorSink errors)
    : log_(log), launcher_(launcher), storage_(storage), notices_(notices), settings_(settings),
      errors_(std::move(errors)) {}

// Calling an empty std::function would throw, so without a sink the message is dropped.
void DesktopShare::report(const std::string& message) {
    if (errors_) errors_(message);
}

// Copies the picture, leaving the original in place, and returns the new path, or an empty string
// with error filled in.
std::string DesktopShare::keep(const std::string& picture, const std::string& folder, std::string& error) {
    std::error_code ec;
    long highest = 0;
    // Counts pictures and texts alike, so the next number is above both: with share-2.png and
    // share-5.txt present it starts at 6. The error_code form of increment keeps a failing folder
    // read from throwing.
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec))
        highest = std::max(highest, shareNumber(it->path().filename().string()));
    if (ec) {
        error = fmt::format("cannot read {}: {}", folder, ec.message());
        return {};
    }
    // Lies in the target folder so that the link or rename stays on one file system; its leading
    // dot keeps shareNumber from counting it.
    const fs::path part = fs::path(folder) / ".share.png.part";
    fs::copy_file(picture, part, fs::copy_options::overwrite_existing, ec);
    if (ec) {
        error = fmt::format("cannot copy {}: {}", picture, ec.message());
        fs::remove(part, ec);
        return {};
    }
    for (long n = highest + 1; n < highest + 1000; ++n) {
        fs::path target = fs::path(folder) / fmt::format("{}{}.png", kPrefix, n);
        if (placeNew(part, target, ec)) return target.string();
        if (ec) break;
    }
    // The message has to be built before the clean-up below, which overwrites ec.
    error = fmt::format("cannot keep {} in {}: {}", picture, folder, ec ? ec.message() : "no free name");
    fs::remove(part, ec);
    return {};
}

void DesktopShare::share(const SharedItem& item) {
    const std::string folder = storage_.persistentDataPath();
    std::string error;
    std::string kept =
        AppStorage::fileExists(item.imagePath) ? keep(item.imagePath, folder, error) : std::string();
    if (kept.empty()) {
        // An empty error here means keep was never called because there was no picture file.
        report(fmt::format("sharing: {}", error.empty() ? "no picture at " + item.imagePath : error));
        notices_.show("The screenshot could not be saved; nothing was shared.", kNoticeSeconds);
        return;
    }
    // The text stays with the picture, written whole before it appears under its name.
    fs::path text = fs::path(kept).replace_extension(".txt");
    {
        fs::path part = fs::path(folder) / ".share.txt.part";
        // The unnamed stream closes at the end of this statement, so the text is flushed before
        // the file gets its final name.
        std::ofstream(part, std::ios::binary | std::ios::trunc) << item.text << '\n';
        std::error_code ec;
        if (!placeNew(part, text, ec)) {
            // A missing text is only reported; the picture is already kept, so sharing carries on.
            report(fmt::format("sharing: cannot write {}", text.string()));
            fs::remove(part, ec);
        }
    }

    const bool desktop = Desktop::available();
    bool copied = false;
    if (desktop) {
        copied = SDL_SetClipboardText(kept.c_str()) == 0;
        if (!copied) report(fmt::format("sharing: clipboard: {}", SDL_GetError()));
    } else {
        log_.write("Share picture: " + kept);
        log_.write("Share text: " + item.text);
    }
    // The button's callback holds a plain this, so this object must outlive any notice that can
    // still call it.
    notices_.show(
        fmt::format("Screenshot saved to {}{}", kept, copied ? "\n(path copied to the clipboard)" : ""),
        kNoticeSeconds, "Open folder", [this] { openFolder(); });
}

void DesktopShare::openFolder() {
    const std::string folder = storage_.persistentDataPath();
    // A hooked launcher is still called without a desktop; otherwise the folder is only logged.
    if (!Desktop::available() && !launcher_.hooked()) {
        log_.write("Share folder: " + folder);
        return;
    }
    if (std::string err = launcher_.launch({settings_.folderOpener, folder}); !err.empty()) {
        report(fmt::format("opening {}: {}", folder, err));
        notices_.show("The folder could not be opened: " + err, kNoticeSeconds);
    }
}

} // namespace pf
