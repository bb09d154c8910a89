// Ad identifiers and the stand-in's switches: defaults, and what a settings file may change.
#include <gtest/gtest.h>

#include <cctype>
#include <set>

#include "engine/platform/AdSdk.h"
#include "engine/platform/Platform.h"
#include "tests/platform/PlatformTestSupport.h"

namespace pf {
namespace {

using test::TempDir;

// A set drops duplicates, so a size of 6 proves that no two of the six unit ids are equal. The app
// id is checked against the same set, because an app id used as a unit id would still be non-empty
// and go unnoticed.
TEST(AdSettingsTest, DefaultsHoldSixDistinctAdUnitsAnAppIdAndAHexTestDevice) {
    AdSettings s;
    std::set<std::string> units{s.androidBannerId,  s.androidInterstitialId, s.androidRewardedId,
                                s.iosBannerId,      s.iosInterstitialId,     s.iosRewardedId};
    EXPECT_EQ(units.size(), 6u);
    // Six distinct ids could still include one empty one, which the size check alone would let
    // through.
    EXPECT_FALSE(units.count(""));
    EXPECT_FALSE(s.appId.empty());
    EXPECT_FALSE(units.count(s.appId));
    ASSERT_EQ(s.testDeviceId.size(), 32u);
    // The cast matters because isxdigit is undefined for negative values, which a plain char can
    // hold.
    for (char c : s.testDeviceId) EXPECT_TRUE(std::isxdigit(static_cast<unsigned char>(c))) << s.testDeviceId;
    EXPECT_FALSE(s.failLoads);
    EXPECT_GT(s.loadDelaySeconds, 0);
}

TEST(AdSettingsTest, AFileOverridesOnlyTheKeysItNames) {
    TempDir dir;
    dir.write("ads.json", R"({"androidBannerId": "ca-app-pub-1/2", "loadDelaySeconds": 0, "failLoads": true})");
    AdSettings s;
    // loadFile returns the error text, so an empty string means success.
    EXPECT_EQ(s.loadFile(dir.file("ads.json")), "");
    EXPECT_EQ(s.androidBannerId, "ca-app-pub-1/2");
    EXPECT_EQ(s.loadDelaySeconds, 0);
    EXPECT_TRUE(s.failLoads);
    // A key missing from the file keeps its default. Comparing with a fresh AdSettings avoids
    // repeating the id here.
    EXPECT_EQ(s.androidInterstitialId, AdSettings{}.androidInterstitialId);
    // A missing file also returns an empty string, so callers cannot tell it from a file that
    // loaded.
    EXPECT_EQ(s.loadFile(dir.file("missing.json")), "") << "no file, no change";
}

TEST(AdSettingsTest, ABadFileIsNamedWithItsKeyAndChangesNothing) {
    struct Case {
        const char* text;
        const char* mentions;
    };
    // All but the array case set a valid androidBannerId before the fault. If keys were applied
    // while reading, "x" would already be stored when the error turned up, and the last check in
    // the loop would catch it.
    const Case cases[] = {
        {R"({"androidBannerId": "x", "loadDelaySeconds": )", "not valid JSON"},
        {R"(["androidBannerId"])", "expected an object"},
        {R"({"androidBannerId": "x", "androidBanerId": "y"})", "key \"androidBanerId\": unknown setting"},
        {R"({"androidBannerId": "x", "appId": 7})", "key \"appId\": expected a text, got 7"},
        {R"({"androidBannerId": "x", "failLoads": "yes"})", "key \"failLoads\": expected true or false"},
        {R"({"androidBannerId": "x", "loadDelaySeconds": -1})", "key \"loadDelaySeconds\": expected a number not below 0"},
        {R"({"androidBannerId": "x", "loadDelaySeconds": 1e999})", "key \"loadDelaySeconds\": number 1e999 is out of range"},
    };
    for (const Case& c : cases) {
        // The folder name comes from the process id and test name, so each pass gets the same
        // path. The constructor empties it and the destructor removes it.
        TempDir dir;
        dir.write("ads.json", c.text);
        AdSettings s;
        std::string err = s.loadFile(dir.file("ads.json"));
        EXPECT_NE(err.find(dir.file("ads.json")), std::string::npos) << err;
        EXPECT_NE(err.find(c.mentions), std::string::npos) << err;
        EXPECT_EQ(s.androidBannerId, AdSettings{}.androidBannerId) << "a bad file applies no key: " << c.text;
    }
}

TEST(AdSettingsTest, TheGamesSdkReadsAdsJsonFromItsDataFolderAndReportsABadOne) {
    TempDir dir;
    dir.write("ads.json", R"({"appId": "ca-app-pub-9~9", "failureMessage": "Network Error"})");
    auto game = test::makeGameIn(dir.path.string());
    // This must run before the first ads() call, since asking for ads is what creates the SDK.
    EXPECT_FALSE(game->platform().hasAds()) << "no SDK, no worker thread, until a game asks for ads";
    EXPECT_EQ(game->ads().settings().appId, "ca-app-pub-9~9");
    EXPECT_EQ(game->ads().settings().failureMessage, "Network Error");
    EXPECT_EQ(&game->ads(), &game->platform().ads());

    // The first game has already read its settings, so only the second one, built below, meets the
    // bad file.
    dir.write("ads.json", R"({"appId": 1})");
    std::vector<std::string> errors;
    // Passing a vector collects the errors. Without it makeGameIn installs a sink that fails the
    // test on any error.
    auto broken = test::makeGameIn(dir.path.string(), &errors);
    EXPECT_EQ(broken->ads().settings().appId, AdSettings{}.appId);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("ads.json: key \"appId\""), std::string::npos) << errors[0];
    EXPECT_NE(errors[0].find("default ad settings"), std::string::npos) << errors[0];
}

} // namespace
} // namespace pf
