// Starting a desktop program (the folder opener): it gets a path as one argument, whatever it holds.
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/platform/Platform.h"
#include "engine/platform/ProcessLauncher.h"
#include "tests/platform/PlatformTestSupport.h"

namespace pf {
namespace {

namespace fs = std::filesystem;

TEST(ShareLauncherTest, APathFullOfShellCharactersReachesTheProgramAsOneArgument) {
    test::TempDir dir;
    // Through a shell this would make several files (and run commands); as one argument it is one name.
    const std::string name = "shot; touch pwned $(touch pwned2) `touch pwned3` 'q' \"dq\" * & | > x.png";
    const std::string path = dir.file(name);
    ProcessLauncher launcher;
    ASSERT_EQ(launcher.launch({"touch", path}), "");
    EXPECT_EQ(launcher.waitAll(), std::vector<int>{0});

    std::vector<std::string> made;
    for (auto& e : fs::directory_iterator(dir.path)) made.push_back(e.path().filename().string());
    EXPECT_EQ(made, std::vector<std::string>{name});
}

TEST(ShareLauncherTest, AProgramThatCannotStartIsReportedByName) {
    ProcessLauncher launcher;
    std::string err = launcher.launch({"pinfall-no-such-viewer", "/tmp/x.png"});
    EXPECT_NE(err.find("cannot start pinfall-no-such-viewer"), std::string::npos) << err;
    EXPECT_TRUE(launcher.waitAll().empty());
    EXPECT_EQ(launcher.launch({}), "no program to start");
}

TEST(ShareLauncherTest, TheFolderOpenerIsXdgOpenUnlessPlatformJsonSaysOtherwise) {
    test::TempDir dir;
    EXPECT_EQ(test::makeGameIn(dir.path.string())->platform().settings().folderOpener, "xdg-open");
    dir.write("platform.json", R"({"folderOpener": "thunar"})");
    EXPECT_EQ(test::makeGameIn(dir.path.string())->platform().settings().folderOpener, "thunar");
}

} // namespace
} // namespace pf
