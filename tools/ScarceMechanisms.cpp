/*
 * Finds the levels of a run that should return to their earlier layout so that scheduled
 * mechanisms do not grow rarer after level 20. One table links the two vocabularies, the names in
 * a level's shape and the names in the schedule, and its keys are also the mechanisms that get
 * counted. The targets are fixed once from the shapes before the run; then the current shapes are
 * edited in place, so each swap counts at once for the mechanisms that follow.
 */
#include "tools/ScarceMechanisms.h"

#include <algorithm>

namespace pf {

namespace {

// Keys are the shape's names, values the schedule's; they differ only for the delayed platform,
// the bombs and the swaying shelf. The values are distinct, so the reverse search has one answer
// at most.
const std::map<std::string, std::string> kScheduledAs = {
    {"cannon", "cannon"},   {"flipper", "flipper"},   {"lift", "lift"},           {"fan", "fan"},
    {"teleport", "teleport"}, {"bubble", "bubble"}, {"delayed platform", "dropPlatform"}, {"spinner", "spinner"},
    {"magnet", "magnet"},   {"laser", "laser"},       {"bouncer", "bouncer"},     {"door", "door"},
    {"rope", "rope"},       {"bombs", "bomb"},        {"swaying shelf", "swayingShelf"}};

} // namespace

std::string scheduledName(const std::string& mechanism) {
    auto m = kScheduledAs.find(mechanism);
    return m == kScheduledAs.end() ? std::string() : m->second;
}

std::string shapeNameOf(const std::string& scheduled) {
    for (const auto& [shape, name] : kScheduledAs)
        if (name == scheduled) return shape;
    return {};
}

int laterLevelsWith(const std::map<int, LevelShape>& shapes, const std::string& mechanism) {
    return static_cast<int>(std::count_if(shapes.begin(), shapes.end(),
                                          [&](const auto& e) { return e.first > 20 && e.second.uses(mechanism); }));
}

std::vector<int> levelsToPutBack(const std::map<int, LevelShape>& before, std::map<int, LevelShape>& now,
                                 const std::vector<int>& made, const std::function<bool(int)>& goBack) {
    std::map<std::string, int> want;
    // A mechanism in 12 later levels before the run has a target of 8; one in 5 has a target of 5.
    for (const auto& [mechanism, scheduled] : kScheduledAs)
        want[mechanism] = std::min(kFewestReturns, laterLevelsWith(before, mechanism));
    std::vector<int> back;
    for (const auto& [mechanism, scheduled] : kScheduledAs) {
        // Counted afresh before each candidate, so the walk stops as soon as the target is met.
        // Latest first holds as long as `made` is ascending.
        for (auto it = made.rbegin(); it != made.rend() && laterLevelsWith(now, mechanism) < want[mechanism]; ++it) {
            const int level = *it;
            auto was = before.find(level);
            auto is = now.find(level);
            // Only a level that had the mechanism and lost it can raise the count. One already put
            // back equals its old shape and is passed over here, so no level is returned twice.
            if (level <= 20 || was == before.end() || is == now.end() || !was->second.uses(mechanism) ||
                is->second.uses(mechanism))
                continue;
            // The - 1 is the count after the swap: a mechanism with target 8 now in exactly 8
            // levels would drop to 7, which blocks this level. Mechanisms outside the table have
            // no target and block nothing.
            const bool leavesShort = std::any_of(is->second.mechanisms.begin(), is->second.mechanisms.end(), [&](const std::string& m) {
                return want.count(m) && !was->second.uses(m) && laterLevelsWith(now, m) - 1 < want[m];
            });
            if (leavesShort) continue;
            const LevelShape newShape = is->second;
            // The old shape has to be in place before goBack runs, and the new one returns if it
            // fails.
            is->second = was->second;
            if (!goBack(level)) {
                is->second = newShape;
                continue;
            }
            back.push_back(level);
        }
    }
    return back;
}

} // namespace pf
