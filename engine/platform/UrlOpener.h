#pragma once
#include <functional>
#include <string>
#include <vector>

namespace pf {

class Log;
struct PlatformSettings;

/// Opens web addresses in the system browser through SDL_OpenURL, which gets the address as data
/// (no shell). Away from a desktop session (headless runs, tests; see Desktop) nothing is opened;
/// the address is written to the debug log instead.
class UrlOpener {
public:
    /// Takes the place of SDL_OpenURL (tests): gets the address, returns "" or an error.
    using Hook = std::function<std::string(const std::string& url)>;
    using ErrorSink = std::function<void(const std::string&)>;

    UrlOpener(Log& log, const PlatformSettings& settings, ErrorSink errors = {});

    /// Returns "" or why the address could not be handed over (also sent to the error sink).
    std::string open(const std::string& url);
    std::string openStorePage();
    std::string openPrivacyPolicy();

    void setHook(Hook hook) { hook_ = std::move(hook); }
    /// Every address asked for, in order.
    [[nodiscard]] const std::vector<std::string>& opened() const { return opened_; }

private:
    Log& log_;
    const PlatformSettings& settings_;
    ErrorSink errors_;
    Hook hook_;
    std::vector<std::string> opened_;
};

} // namespace pf
