// What a run of the generator gives back at its end: levels that go back to their files from before,
// so that no mechanism the teaching levels bring in comes back in too few later levels.
#include <gtest/gtest.h>

#include <set>

#include "tools/ScarceMechanisms.h"

namespace pf::test {
namespace {

using Levels = std::map<int, std::vector<std::string>>;

std::map<int, LevelShape> shapes(const Levels& levels) {
    std::map<int, LevelShape> out;
    for (const auto& [level, mechanisms] : levels) out[level].mechanisms = mechanisms;
    return out;
}

/// Nine later cannon levels and seven lift levels; a run makes levels 21-29 and 40-46.
Levels before() {
    Levels l;
    for (int level = 21; level <= 29; ++level) l[level] = {"cannon"};
    for (int level = 40; level <= 46; ++level) l[level] = {"lift"};
    return l;
}

TEST(ScarceMechanisms, LevelsGoBackLatestFirstUntilNoMechanismIsShort) {
    struct Case {
        const char* what;
        Levels changed;        ///< levels of the run, as it made them
        std::set<int> clashes; ///< levels whose old file no longer fits
        std::vector<int> back;
    };
    const Case cases[] = {
        {"a mechanism above the limit may lose levels down to it", {{27, {"fan"}}}, {}, {}},
        {"one that falls below it gets back as many as it needs", {{27, {"fan"}}, {29, {"door"}}}, {}, {29}},
        {"a level whose old file clashes stays new", {{25, {"fan"}}, {27, {"fan"}}, {29, {"door"}}}, {29}, {27, 25}},
        {"one already short loses none", {{44, {"fan"}}, {46, {"fan"}}}, {}, {46, 44}},
        {"a new layout that keeps another mechanism from falling short stays",
         {{25, {"fan"}}, {27, {"fan"}}, {29, {"lift"}}, {46, {"fan"}}}, {}, {27, 25}},
        {"a teaching level never goes back", {{12, {"fan"}}, {28, {"fan"}}, {29, {"fan"}}}, {28, 29}, {}},
    };
    for (const Case& c : cases) {
        Levels made = before();
        made[12] = {"cannon"};
        std::map<int, LevelShape> was = shapes(made);
        for (const auto& [level, mechanisms] : c.changed) made[level] = mechanisms;
        std::map<int, LevelShape> now = shapes(made);
        std::vector<int> run;
        for (const auto& [level, mechanisms] : made) run.push_back(level);
        std::vector<int> asked;
        auto back = levelsToPutBack(was, now, run, [&](int level) {
            asked.push_back(level);
            EXPECT_EQ(now[level].mechanisms, was[level].mechanisms) << c.what << ": the old shape is in place when asked";
            return !c.clashes.count(level);
        });
        EXPECT_EQ(back, c.back) << c.what;
        for (int level : asked)
            EXPECT_EQ(now[level].mechanisms, std::count(back.begin(), back.end(), level) ? was[level].mechanisms : made[level])
                << c.what << ": level " << level;
    }
}

TEST(ScarceMechanisms, EveryMechanismTheScheduleGuardsHasItsName) {
    for (const auto& [shape, scheduled] : std::vector<std::pair<std::string, std::string>>{
             {"swaying shelf", "swayingShelf"}, {"delayed platform", "dropPlatform"}, {"bombs", "bomb"}, {"lift", "lift"}, {"hanging holder", ""}})
        EXPECT_EQ(scheduledName(shape), scheduled) << shape;
    EXPECT_EQ(shapeNameOf("swayingShelf"), "swaying shelf");
    EXPECT_EQ(shapeNameOf("gate"), "");
}

} // namespace
} // namespace pf::test
