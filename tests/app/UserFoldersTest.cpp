/*
 * Checks how files from a nested older data folder are moved up into the current one, and when
 * they are left alone. The fixture builds a fresh tree for each test with the older folder filled;
 * a test then adds or removes files, calls moveEarlierData and reads both places back. The last
 * test goes through userDataDir instead, which has to find the folder from the environment and do
 * the same move.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <unistd.h>

#include "app/UserFolders.h"

namespace fs = std::filesystem;

namespace pf::test {
namespace {

// A missing file reads as an empty string, so comparing with the expected text also proves that
// the file exists.
std::string read(const fs::path& p) {
    std::ifstream f(p);
    std::stringstream s;
    s << f.rdbuf();
    return s.str();
}

void write(const fs::path& p, const std::string& text) {
    fs::create_directories(p.parent_path());
    std::ofstream(p) << text;
}

// The data folder of earlier builds sat one level down, in <data>/pinfall/pinfall.
class EarlierDataFolder : public ::testing::Test {
  protected:
    // The process id and the test's name keep tests running at the same time out of each other's
    // folders. The members below are built from this one, so their order matters.
    fs::path root =
        fs::temp_directory_path() / ("pinfall-folders-" + std::to_string(::getpid()) + "-" +
                                     ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::path data = root / "pinfall";
    fs::path earlier = data / "pinfall";

    void SetUp() override {
        // Clears what an interrupted run may have left under the same name.
        fs::remove_all(root);
        write(earlier / "settings.db", "progress");
        write(earlier / "ads.json", "{\"fill\": 1}");
        write(earlier / "shared" / "shot.png", "png");
    }
    void TearDown() override { fs::remove_all(root); }
};

TEST_F(EarlierDataFolder, MovesEverythingUpWhenTheDataFolderHasNoSettings) {
    EXPECT_TRUE(moveEarlierData(earlier, data));
    EXPECT_EQ(read(data / "settings.db"), "progress");
    EXPECT_EQ(read(data / "ads.json"), "{\"fill\": 1}");
    EXPECT_EQ(read(data / "shared" / "shot.png"), "png");
    EXPECT_FALSE(fs::exists(earlier));
}

TEST_F(EarlierDataFolder, LeavesBothAloneWhenTheDataFolderHasSettingsAlready) {
    write(data / "settings.db", "newer");
    // True although nothing moved: settings already in place count as a settled state, not as a
    // failure.
    EXPECT_TRUE(moveEarlierData(earlier, data));
    EXPECT_EQ(read(data / "settings.db"), "newer");
    EXPECT_EQ(read(earlier / "settings.db"), "progress");
    EXPECT_FALSE(fs::exists(data / "ads.json"));
}

TEST_F(EarlierDataFolder, NeverWritesOverAFileTheDataFolderHas) {
    write(data / "ads.json", "{\"fill\": 0}");
    // One clash does not stop the rest: settings.db still moves up, ads.json stays in both places,
    // and false reports that something was left behind.
    EXPECT_FALSE(moveEarlierData(earlier, data));
    EXPECT_EQ(read(data / "settings.db"), "progress");
    EXPECT_EQ(read(data / "ads.json"), "{\"fill\": 0}");
    EXPECT_EQ(read(earlier / "ads.json"), "{\"fill\": 1}");
}

TEST_F(EarlierDataFolder, AFolderWithoutSettingsIsNotTakenForEarlierData) {
    fs::remove(earlier / "settings.db");
    EXPECT_TRUE(moveEarlierData(earlier, data));
    EXPECT_TRUE(fs::exists(earlier / "ads.json"));
    EXPECT_FALSE(fs::exists(data / "ads.json"));
}

TEST_F(EarlierDataFolder, TheUserDataFolderIsThePrefPathUnderXdgDataHome) {
    const char* was = std::getenv("XDG_DATA_HOME");
    // Copied because the setenv below may invalidate the pointer getenv returned.
    std::optional<std::string> saved = was ? std::optional<std::string>(was) : std::nullopt;
    ::setenv("XDG_DATA_HOME", root.c_str(), 1);
    const std::string dir = userDataDir();
    // Restored before the checks, so a failed one cannot leave the variable changed for later
    // tests.
    if (saved)
        ::setenv("XDG_DATA_HOME", saved->c_str(), 1);
    else
        ::unsetenv("XDG_DATA_HOME");

    // Joining with "" adds a trailing separator, and path comparison tells the two forms apart, so
    // the returned folder must end in one.
    EXPECT_EQ(fs::path(dir), data / "");
    EXPECT_EQ(read(data / "settings.db"), "progress");
    EXPECT_FALSE(fs::exists(earlier));
}

} // namespace
} // namespace pf::test
