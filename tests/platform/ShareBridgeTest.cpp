// The share dialog's Android calls: recorded in order, and what a send hands on.
#include <gtest/gtest.h>

#include <stdexcept>

#include "engine/platform/Platform.h"
#include "engine/platform/ShareBridge.h"
#include "tests/platform/PlatformTestSupport.h"

namespace pf {
namespace {

/// The share exactly as the screenshot-sharing behaviour makes it.
void shareLikeTheGame(ShareBridge& b, const std::string& text, const std::string& imagePath, const std::string& subject) {
    // The test below compares the whole call log, including the object numbers, so adding,
    // dropping or moving a call here changes what it must expect.
    JavaObject intentClass = b.javaClass("android.content.Intent");
    JavaObject intent = b.newObject("android.content.Intent");
    // The argument is evaluated before the call it belongs to, so the log shows the ACTION_SEND
    // lookup ahead of setAction.
    b.call(intent, "setAction", {b.getStatic(intentClass, "ACTION_SEND")});
    JavaObject uriClass = b.javaClass("android.net.Uri");
    JavaValue uri = b.callStatic(uriClass, "parse", {"file://" + imagePath});
    b.call(intent, "putExtra", {b.getStatic(intentClass, "EXTRA_STREAM"), uri});
    b.call(intent, "setType", {std::string("image/png")});
    b.call(intent, "putExtra", {b.getStatic(intentClass, "EXTRA_TEXT"), text});
    JavaObject activity = b.currentActivity();
    // The subject goes in as the chooser's title and ends up as the delivered item's title. The
    // intent is wrapped here, so startActivity receives the chooser and has to find the send
    // inside it.
    JavaValue chooser = b.callStatic(intentClass, "createChooser", {intent, subject});
    b.call(activity, "startActivity", {chooser});
}

// Both callbacks capture this, so a Bridge must stay where it was built: a copy would still report
// into the original's vectors. The vectors are declared before the bridge so that they are
// constructed first and destroyed last.
struct Bridge {
    std::vector<SharedItem> delivered;
    std::vector<std::string> errors;
    ShareBridge bridge{[this](const SharedItem& i) { delivered.push_back(i); },
                       [this](const std::string& m) { errors.push_back(m); }};
};

TEST(ShareBridgeTest, TheCallsAreRecordedInTheOrderTheShareMakesThem) {
    Bridge b;
    shareLikeTheGame(b.bridge, "I cleared level 12!", "/data/pinfall/screenshot.png", "");

    // Classes take a number too, although their lines do not print it: the Intent class is #1 and
    // the Uri class #3, which is why the intent is #2 and the parsed address #4. Looked-up
    // constants are strings, shown in quotes, and use up no number.
    EXPECT_EQ(b.bridge.calls(), (std::vector<std::string>{
                                    "class android.content.Intent",
                                    "new android.content.Intent() -> #2",
                                    "android.content.Intent.ACTION_SEND -> \"android.intent.action.SEND\"",
                                    "#2.setAction(\"android.intent.action.SEND\")",
                                    "class android.net.Uri",
                                    "android.net.Uri.parse(\"file:///data/pinfall/screenshot.png\") -> #4",
                                    "android.content.Intent.EXTRA_STREAM -> \"android.intent.extra.STREAM\"",
                                    "#2.putExtra(\"android.intent.extra.STREAM\", #4)",
                                    "#2.setType(\"image/png\")",
                                    "android.content.Intent.EXTRA_TEXT -> \"android.intent.extra.TEXT\"",
                                    "#2.putExtra(\"android.intent.extra.TEXT\", \"I cleared level 12!\")",
                                    "currentActivity -> #5",
                                    "android.content.Intent.createChooser(#2, \"\") -> #6",
                                    "#5.startActivity(#6)",
                                }));
    ASSERT_EQ(b.delivered.size(), 1u);
    EXPECT_EQ(b.delivered[0].imagePath, "/data/pinfall/screenshot.png");
    EXPECT_EQ(b.delivered[0].mimeType, "image/png");
    EXPECT_EQ(b.delivered[0].text, "I cleared level 12!");
    EXPECT_EQ(b.delivered[0].title, "");
    // The bridge keeps its own list of shares besides calling the callback, and one send must
    // appear once in each.
    EXPECT_EQ(b.bridge.shares().size(), 1u);
    EXPECT_TRUE(b.errors.empty());
}

TEST(ShareBridgeTest, WhatAndroidWouldNotHaveIsRefusedByName) {
    struct Case {
        const char* name;
        std::function<void(ShareBridge&)> call;
        const char* mentions;
    };
    // Each call breaks one rule only. Where an object or class is needed first, it is obtained
    // validly, so the exception comes from the step under test. The expected text holds the
    // offending name, with its arguments where those matter, such as setType() for a call without
    // its type.
    const Case cases[] = {
        {"unknown class", [](ShareBridge& b) { b.javaClass("android.content.Intents"); }, "no class android.content.Intents"},
        {"unknown static", [](ShareBridge& b) { b.getStatic(b.javaClass("android.content.Intent"), "ACTION_SHARE"); },
         "android.content.Intent.ACTION_SHARE"},
        {"unknown method",
         [](ShareBridge& b) { b.call(b.newObject("android.content.Intent"), "setTitle", {std::string("x")}); },
         "setTitle(\"x\")"},
        {"wrong arguments", [](ShareBridge& b) { b.call(b.newObject("android.content.Intent"), "setType", {}); },
         "setType()"},
        {"constructor arguments", [](ShareBridge& b) { b.newObject("android.content.Intent", {std::string("x")}); },
         "android.content.Intent(\"x\")"},
        {"static on an object",
         [](ShareBridge& b) { b.callStatic(b.newObject("android.content.Intent"), "createChooser", {}); },
         "is not a class"},
    };
    for (const Case& c : cases) {
        // A new bridge for each case keeps objects and log lines of one refusal out of the next.
        Bridge b;
        try {
            c.call(b.bridge);
            // Reached only when the call did not throw. The failure is not fatal, so the remaining
            // cases still run.
            ADD_FAILURE() << c.name << ": accepted";
        } catch (const std::invalid_argument& e) {
            EXPECT_NE(std::string(e.what()).find(c.mentions), std::string::npos) << c.name << ": " << e.what();
        }
    }
}

// The intent has a type but no action, and it is started directly without a chooser. Unlike the
// misuse cases above, this does not throw: it comes back as one message through the error
// callback, and neither list of shares grows.
TEST(ShareBridgeTest, StartingSomethingOtherThanASendSharesNothing) {
    Bridge b;
    JavaObject intent = b.bridge.newObject("android.content.Intent");
    b.bridge.call(intent, "setType", {std::string("image/png")});
    b.bridge.call(b.bridge.currentActivity(), "startActivity", {intent});
    EXPECT_TRUE(b.bridge.shares().empty());
    EXPECT_TRUE(b.delivered.empty());
    EXPECT_EQ(b.errors.size(), 1u);
}

TEST(ShareStorageTest, TheDataFolderAndItsFileHelpers) {
    test::TempDir dir;
    // TempDir's path has no trailing slash, so one is added here to show that the storage strips
    // it.
    auto game = test::makeGameIn(dir.path.string() + "/");
    AppStorage& s = game->platform().storage();
    EXPECT_EQ(s.persistentDataPath(), dir.path.string()) << "no trailing slash, so path + \"/\" + name works";
    const std::string shot = s.persistentDataPath() + "/screenshot.png";
    EXPECT_FALSE(AppStorage::fileExists(shot));
    // Deleting a file that is not there returns false and does not throw.
    EXPECT_FALSE(AppStorage::deleteFile(shot));
    // Storage and TempDir point at the same folder, so a file written through one is visible to
    // the other.
    dir.write("screenshot.png", "png");
    EXPECT_TRUE(AppStorage::fileExists(shot));
    EXPECT_FALSE(AppStorage::fileExists(dir.path.string())) << "a folder is not a file";
    EXPECT_TRUE(AppStorage::deleteFile(shot));
    EXPECT_FALSE(AppStorage::fileExists(shot));

    // Declared outside the block so that the path outlives the game that owned the folder.
    std::string privateDir;
    {
        auto memoryGame = test::makeGame();
        privateDir = memoryGame->platform().storage().persistentDataPath();
        EXPECT_TRUE(std::filesystem::is_directory(privateDir));
        // The second game is a temporary that lives until the end of this statement, while
        // memoryGame still holds its own folder, so the two paths belong to games alive at the
        // same time.
        EXPECT_NE(privateDir, test::makeGame()->platform().storage().persistentDataPath()) << "one per game";
    }
    // Leaving the block destroyed memoryGame, and its folder must have gone with it.
    EXPECT_FALSE(std::filesystem::exists(privateDir)) << "a game without a data folder leaves nothing behind";
}

} // namespace
} // namespace pf
