#pragma once
#include <functional>
#include <string>
#include <vector>

#include "tools/LevelTargets.h"

namespace pf {

/// Which mechanisms every generated level gets, decided from the target table alone: single
/// mechanisms come round in the order the teaching levels bring them; a level of two or more uses a
/// combination that an easy level has already shown, and only an easy level brings a new one.
class MechanismSchedule {
public:
    /// `generated(level)` tells whether the generator writes that level (a level written by hand
    /// shows nothing new, so the schedule passes over it).
    MechanismSchedule(const LevelTargetTable& table, const std::function<bool(int)>& generated);

    /// The mechanisms of a level; empty for a level the generator does not write.
    [[nodiscard]] const std::vector<std::string>& mechanismsFor(int level) const;
    /// Where a combination (names sorted) first comes, or 0.
    [[nodiscard]] int firstLevelOf(std::vector<std::string> combination) const;

    /// Mechanisms with a room of their own at a fixed place: two of them cannot share a level.
    static bool hasFixedRoom(const std::string& mechanism);

private:
    std::vector<std::vector<std::string>> byLevel_;
};

} // namespace pf
