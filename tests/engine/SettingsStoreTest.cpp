// The saved settings: what a player's progress rests on.
#include <filesystem>
#include <fstream>

#include <gtest/gtest.h>

#include "engine/SettingsStore.h"

namespace pf {
namespace {

namespace fs = std::filesystem;

struct TempDir {
    fs::path path = fs::temp_directory_path() / ("pinfall-test-" + std::to_string(::getpid()) + "-" +
                                                 ::testing::UnitTest::GetInstance()->current_test_info()->name());
    TempDir() { fs::create_directories(path); }
    ~TempDir() { fs::remove_all(path); }
};

TEST(SettingsStore, NeverWrittenReadsZeroWritesPersistAndEraseAllEmpties) {
    TempDir dir;
    std::string file = (dir.path / "settings.db").string();
    {
        SettingsStore s(file);
        EXPECT_EQ(s.getInt("1"), 0);
        EXPECT_FALSE(s.hasKey("1"));
        s.setInt("1", 1);
        s.setInt("Stars", 3);
        s.setInt("Stars", 2);
        s.setInt("it's \"odd\"; DROP TABLE settings; --", 5);
    }
    SettingsStore s(file);
    EXPECT_TRUE(s.notice().empty());
    EXPECT_EQ(s.getInt("1"), 1);
    EXPECT_EQ(s.getInt("Stars"), 2);
    EXPECT_EQ(s.getInt("it's \"odd\"; DROP TABLE settings; --"), 5) << "keys are bound, never spliced into SQL";
    s.deleteAll();
    EXPECT_EQ(s.getInt("1"), 0);
    EXPECT_FALSE(s.hasKey("Stars"));
}

TEST(SettingsStore, MemoryStoreForTests) {
    SettingsStore s(":memory:");
    s.setInt("LevelNumber", 12);
    EXPECT_EQ(s.getInt("LevelNumber"), 12);
}

TEST(SettingsStore, DamagedFileIsMovedAsideAndAFreshStoreStarts) {
    TempDir dir;
    std::string file = (dir.path / "settings.db").string();
    {
        std::ofstream out(file, std::ios::binary);
        out << "this is not a database, but it is the player's file" << std::string(5000, 'x');
    }
    SettingsStore s(file);
    EXPECT_NE(s.notice().find(file), std::string::npos);
    EXPECT_NE(s.notice().find(file + ".corrupt-1"), std::string::npos);
    EXPECT_TRUE(fs::exists(file + ".corrupt-1")) << "the damaged file is kept";
    EXPECT_EQ(s.getInt("1"), 0);
    s.setInt("1", 1);
    EXPECT_EQ(s.getInt("1"), 1);
}

} // namespace
} // namespace pf
