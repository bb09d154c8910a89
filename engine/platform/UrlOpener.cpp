/*
 * One ordered chain of cases in open() decides what happens to an address, and the store and
 * privacy pages go through it too, so all three record addresses and report errors alike.
 */
#include "engine/platform/UrlOpener.h"

#include <SDL.h>
#include <fmt/format.h>

#include "engine/Log.h"
#include "engine/platform/Desktop.h"
#include "engine/platform/PlatformSettings.h"

namespace pf {

UrlOpener::UrlOpener(Log& log, const PlatformSettings& settings, ErrorSink errors)
    : log_(log), settings_(settings), errors_(std::move(errors)) {}

std::string UrlOpener::open(const std::string& url) {
    // Recorded before the checks, so empty and failed addresses are listed too.
    opened_.push_back(url);
    std::string err;
    if (url.empty()) err = "no address to open";
    else if (hook_) err = hook_(url);
    else if (!Desktop::available()) log_.write("Open URL: " + url);
    else if (SDL_OpenURL(url.c_str()) != 0) err = SDL_GetError();
    if (!err.empty()) {
        err = fmt::format("cannot open {}: {}", url, err);
        if (errors_) errors_(err);
    }
    return err;
}

std::string UrlOpener::openStorePage() { return open(settings_.storePageUrl); }

std::string UrlOpener::openPrivacyPolicy() { return open(settings_.privacyPolicyUrl); }

} // namespace pf
