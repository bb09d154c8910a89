// The debug log keeps only its most recent lines, and still hands every line to its sink.
#include <gtest/gtest.h>

#include "engine/Log.h"

namespace pf::test {
namespace {

TEST(Log, KeepsTheNewestLinesUpToItsCapacityAndPassesEveryLineOn) {
    Log log;
    log.setCapacity(3);
    std::vector<std::string> sunk;
    log.setSink([&](const std::string& l) { sunk.push_back(l); });
    for (int i = 0; i < 10; ++i) log.write("line " + std::to_string(i));
    EXPECT_EQ(log.lines(), (std::vector<std::string>{"line 7", "line 8", "line 9"}));
    EXPECT_EQ(log.written(), 10u);
    EXPECT_EQ(sunk.size(), 10u) << "the sink (standard output in headless runs) misses nothing";
    EXPECT_FALSE(log.contains("line 0")) << "dropped";
    EXPECT_EQ(log.count("line 9"), 1u);
    log.setCapacity(1);
    EXPECT_EQ(log.lines(), std::vector<std::string>{"line 9"});
    log.setCapacity(0);
    EXPECT_EQ(log.capacity(), 1u) << "never less than one line";
    log.clear();
    EXPECT_TRUE(log.lines().empty());
    EXPECT_EQ(log.written(), 0u);
}

} // namespace
} // namespace pf::test
