#pragma once
#include <functional>
#include <string>

namespace pf {

class AppStorage;
class Log;
class Notices;
class ProcessLauncher;
struct PlatformSettings;
struct SharedItem;

/// What sharing is on the desktop. The picture is kept in the data folder under a name of its own
/// ("share-N.png", with the text beside it as "share-N.txt"), so the next share never overwrites it;
/// its path goes to the clipboard; a notice says where it is and offers to open the folder (the
/// settings' `folderOpener`, started without a shell).
///
/// Away from a desktop session (headless runs, tests; see Desktop) nothing reaches the clipboard and
/// the folder opens only through a hooked launcher; the kept picture and the text go to the debug log
/// as "Share picture: PATH" and "Share text: TEXT".
class DesktopShare {
  public:
    using ErrorSink = std::function<void(const std::string&)>;

    DesktopShare(Log& log, ProcessLauncher& launcher, AppStorage& storage, Notices& notices,
                 const PlatformSettings& settings, ErrorSink errors = {});

    void share(const SharedItem& item);
    void openFolder();

    /// Copies `picture` into `folder` as "share-N.png", N one above the highest already there, through a
    /// passing name so that the kept file is whole the moment it appears and nothing is overwritten.
    /// Returns the kept path, or "" with `error` set.
    [[nodiscard]] static std::string keep(const std::string& picture, const std::string& folder,
                                          std::string& error);

  private:
    void report(const std::string& message);

    Log& log_;
    ProcessLauncher& launcher_;
    AppStorage& storage_;
    Notices& notices_;
    const PlatformSettings& settings_;
    ErrorSink errors_;
};

} // namespace pf
