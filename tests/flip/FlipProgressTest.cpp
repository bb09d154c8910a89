// What a passed flip level saves: its own key, the next menu level, and the twin in the other list.
#include <gtest/gtest.h>

#include <map>

#include "engine/SettingsStore.h"
#include "flip/FlipProgress.h"

namespace pf::test {
namespace {

// Records a single pass in an in-memory settings store and then reads integer keys back to see
// what was written. A row gives the scene that was passed and the keys to look up afterwards: 1
// for a key the pass must set, 0 for one it must leave alone.
struct PassCase {
    const char* scene;
    std::map<std::string, int> saved;
};

class FlipPasses : public ::testing::TestWithParam<PassCase> {};

TEST_P(FlipPasses, APassOpensTheNextLevelInBothLists) {
    const PassCase& k = GetParam();
    SettingsStore s(":memory:");
    recordFlipPass(s, k.scene);
    for (auto& [key, value] : k.saved)
        EXPECT_EQ(s.getInt(key), value) << key;
}

// The two lists are offset by 255: level 1 pairs with 256 and level 51 with 306. The pairing stops
// there, so 307 stays unset after level 52.
INSTANTIATE_TEST_SUITE_P(
    Table, FlipPasses,
    ::testing::Values(
        PassCase{"Level 1",
                 {{"Level 1", 1}, {"Level 2", 1}, {"256", 1}, {"255", 0}, {"257", 0}, {"Level 3", 0}}},
        PassCase{"Level 51", {{"Level 51", 1}, {"Level 52", 1}, {"306", 1}}},
        PassCase{"Level 52", {{"Level 52", 1}, {"Level 53", 1}, {"307", 0}}},
        PassCase{"Level 60", {{"Level 60", 1}, {"Level 61", 0}}},
        PassCase{"256", {{"256", 1}, {"Level 1", 1}, {"Level 2", 1}, {"257", 0}}},
        PassCase{"300", {{"300", 1}, {"Level 45", 1}, {"Level 46", 1}}},
        PassCase{"306", {{"306", 1}, {"Level 51", 1}, {"Level 52", 1}}},
        PassCase{"255", {{"255", 1}, {"Level 0", 0}, {"Level 1", 0}}},
        PassCase{"307", {{"307", 1}, {"Level 52", 0}}}, PassCase{"Level x", {{"Level x", 1}}}),
    [](const auto& info) {
        // gtest accepts only letters, digits and underscores in these names, so "Level 1" becomes
        // "Level_1".
        std::string n = info.param.scene;
        for (char& c : n)
            if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
        return n;
    });

} // namespace
} // namespace pf::test
