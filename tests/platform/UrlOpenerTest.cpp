// Web addresses go to the browser whole; the store and privacy pages are settings.
#include <gtest/gtest.h>

#include <SDL.h>

#include "engine/Log.h"
#include "engine/platform/Desktop.h"
#include "engine/platform/Platform.h"
#include "engine/platform/PlatformSettings.h"
#include "engine/platform/UrlOpener.h"
#include "tests/platform/PlatformTestSupport.h"

namespace pf {
namespace {

TEST(UrlOpenerTest, AnAddressWithShellCharactersIsHandedOverAsOneString) {
    Log log;
    PlatformSettings settings;
    UrlOpener opener(log, settings);
    std::vector<std::string> handed;
    // The hook stands in for the browser. It returns an error text, and an empty string means the
    // address was opened.
    opener.setHook([&](const std::string& url) {
        handed.push_back(url);
        return std::string();
    });
    const std::string url = "https://pinfall.example.com/?q=a b&c='d';$(rm -rf ~)`id`|x>y#frag";
    EXPECT_EQ(opener.open(url), "");
    // Comparing the whole list catches an address that was split at the space, escaped, or handed
    // over twice.
    EXPECT_EQ(handed, std::vector<std::string>{url});
    // With a hook set, the address goes to the hook and no "Open URL" line is logged.
    EXPECT_TRUE(log.lines().empty());
}

TEST(UrlOpenerTest, StoreAndPrivacyPagesComeFromTheSettings) {
    test::TempDir dir;
    // The order matters: the folder is shared by both passes, so the defaults must be checked
    // before platform.json is written.
    for (bool overridden : {false, true}) {
        if (overridden)
            dir.write("platform.json", R"({"storePageUrl": "https://store.example/p", "privacyPolicyUrl": "https://p.example/"})");
        // A new game is built in each pass so that the second one reads the file just written.
        auto game = test::makeGameIn(dir.path.string());
        UrlOpener& urls = game->platform().urls();
        std::vector<std::string> handed;
        urls.setHook([&](const std::string& url) {
            handed.push_back(url);
            return std::string();
        });
        urls.openStorePage();
        urls.openPrivacyPolicy();
        const PlatformSettings defaults;
        EXPECT_EQ(handed, (overridden ? std::vector<std::string>{"https://store.example/p", "https://p.example/"}
                                      : std::vector<std::string>{defaults.storePageUrl, defaults.privacyPolicyUrl}));
        // The opener keeps its own record of addresses, which must match what the hook saw, in the
        // same order.
        EXPECT_EQ(urls.opened(), handed);
    }
}

TEST(UrlOpenerTest, WithoutADisplayTheAddressIsLoggedAndFailuresAreReported) {
    Log log;
    PlatformSettings settings;
    std::vector<std::string> errors;
    UrlOpener opener(log, settings, [&](const std::string& m) { errors.push_back(m); });
    // With neither hook nor display, logging the address counts as success, so no error is
    // returned.
    EXPECT_EQ(opener.open("https://pinfall.example.com/"), "");
    EXPECT_EQ(log.lines(), std::vector<std::string>{"Open URL: https://pinfall.example.com/"});

    EXPECT_NE(opener.open(""), "");
    opener.setHook([](const std::string&) { return std::string("no browser"); });
    // The hook's text is wrapped with the address, so the message says which page failed.
    EXPECT_EQ(opener.open("https://x.example/"), "cannot open https://x.example/: no browser");
    // One error is from the empty address and one from the failing hook; the logged address added
    // none.
    EXPECT_EQ(errors.size(), 2u);
}

TEST(UrlOpenerTest, ABadPlatformFileKeepsEveryDefault) {
    test::TempDir dir;
    // The first key is valid and the second unknown, as the setting is called privacyPolicyUrl.
    // The valid one must be dropped as well.
    dir.write("platform.json", R"({"storePageUrl": "https://store.example/p", "privacyPolicy": "x"})");
    std::vector<std::string> errors;
    auto game = test::makeGameIn(dir.path.string(), &errors);
    EXPECT_EQ(game->platform().settings().storePageUrl, PlatformSettings{}.storePageUrl);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("platform.json: key \"privacyPolicy\": unknown setting"), std::string::npos) << errors[0];
}

TEST(UrlOpenerTest, TheHeadlessVideoDriversAreNoDesktop) {
    EXPECT_FALSE(Desktop::available()) << "tests run without a display";
    // SDL chooses its video driver during initialisation, so the hint has to be set first.
    SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
    EXPECT_FALSE(Desktop::available()) << "off-screen drawing for screenshots is still headless";
    // Shut video down and clear the hint, since both are process-wide and would carry over into
    // later tests.
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    SDL_SetHint(SDL_HINT_VIDEODRIVER, nullptr);
}

} // namespace
} // namespace pf
