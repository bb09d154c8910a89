#include "tools/MechanismSchedule.h"

#include <algorithm>
#include <map>
#include <random>

#include "tools/LevelShape.h"
#include "tools/Mechanisms.h"

namespace pf {

namespace {

// The order the teaching levels bring them in; hanging pins come with the flipper's level.
const std::vector<std::string> kTeachingOrder = {"bomb",   "bubble", "cannon", "laser",        "magnet", "teleport",
                                                 "gate",   "hanging", "flipper", "bouncer",    "fan",    "dropPlatform",
                                                 "lift",   "door",   "spinner", "swayingShelf", "rope"};

// The platform that drops always carries its two pins the same way.
bool hasFixedShape(const std::string& m) { return m == "dropPlatform"; }

// Levels before a combination comes again.
constexpr int kCombinationRest = 6;

bool allowedTogether(const std::vector<std::string>& combo) {
    // A level is won in one good shot, so its pins stand in one place: one machine that brings pins at
    // most, the others guarding or bending the way to them.
    auto has = [&](const char* m) { return std::find(combo.begin(), combo.end(), m) != combo.end(); };
    int owners = 0, fronts = 0;
    bool room = false;
    for (const auto& m : combo) {
        owners += bringsPins(m);
        room = room || wantsLowSlingshot(m);
        // Gates, doors, spinners and lasers stand in front of the pins; two of them want the same place.
        fronts += m == "gate" || m == "door" || m == "spinner" || m == "laser";
    }
    if (owners > 1 || fronts > 1) return false;
    // A machine's room has walls of its own and fills the field beside the slingshot: nothing else
    // finds a place round it (of the bombs and magnets scheduled with one, few ever did).
    if (room && combo.size() > 1) return false;
    // A spinner turns where a machine's pins would hang or swing.
    return !(has("spinner") && owners > 0);
}

} // namespace

bool MechanismSchedule::hasFixedRoom(const std::string& m) { return wantsLowSlingshot(m); }

MechanismSchedule::MechanismSchedule(const LevelTargetTable& table, const std::function<bool(int)>& generated) {
    byLevel_.resize(static_cast<size_t>(table.lastLevel()) + 1);
    std::mt19937 dice(table.seed());
    std::vector<std::vector<std::string>> introduced;
    size_t single = 0;
    // Candidate combinations in a seeded order, each tried once an easy level asks for a new one.
    std::vector<std::vector<std::string>> pairs, triples;
    const auto& names = kTeachingOrder;
    for (size_t i = 0; i < names.size(); ++i)
        for (size_t j = i + 1; j < names.size(); ++j) {
            std::vector<std::string> c = {names[i], names[j]};
            if (allowedTogether(c)) pairs.push_back(c);
            for (size_t k = j + 1; k < names.size(); ++k) {
                std::vector<std::string> t = {names[i], names[j], names[k]};
                if (allowedTogether(t)) triples.push_back(t);
            }
        }
    std::shuffle(pairs.begin(), pairs.end(), dice);
    std::shuffle(triples.begin(), triples.end(), dice);
    std::map<std::string, int> uses, lastUse;
    std::map<std::vector<std::string>, int> lastSeen;

    for (int level = 1; level <= table.lastLevel(); ++level) {
        LevelTargets t = table.targetsFor(level);
        if (!t.generated || t.mechanisms.empty() || !generated(level)) continue;
        auto allowed = [&](const std::vector<std::string>& c) {
            return std::all_of(c.begin(), c.end(), [&](const std::string& m) {
                // A machine whose pins always stand the same way would repeat its formation.
                if (hasFixedShape(m) && lastUse.count(m) && level - lastUse[m] <= kFormationGap) return false;
                return std::find(t.mechanisms.begin(), t.mechanisms.end(), m) != t.mechanisms.end();
            });
        };
        int count = std::uniform_int_distribution<int>(std::max(1, t.minCombine), std::max(1, t.maxCombine))(dice);
        std::vector<std::string> chosen;
        auto used = [&](const std::vector<std::string>& c) {
            int u = 0;
            for (const auto& m : c) u += uses[m];
            return u;
        };
        // From where combinations begin, every easy level brings a new one.
        if (t.easy && t.maxCombine >= 2) count = std::max(count, 2);
        if (count >= 2 && t.easy) {
            // A new combination, of the mechanisms seen least so far.
            auto& list = count == 2 ? pairs : triples;
            auto best = list.end();
            for (auto it = list.begin(); it != list.end(); ++it)
                if (allowed(*it) && std::find(introduced.begin(), introduced.end(), *it) == introduced.end() &&
                    (best == list.end() || used(*it) < used(*best)))
                    best = it;
            if (best != list.end()) {
                chosen = *best;
                introduced.push_back(chosen);
            }
        } else if (count >= 2) {
            // A combination already shown, the one seen longest ago, and not within the last few levels.
            int bestAt = level - kCombinationRest;
            for (const auto& c : introduced)
                if (static_cast<int>(c.size()) <= count && allowed(c) && lastSeen[c] < bestAt) {
                    bestAt = lastSeen[c];
                    chosen = c;
                }
        }
        if (chosen.empty()) {
            // The mechanism seen least so far; among equals, the next in the teaching order.
            for (size_t tries = 0; tries < names.size(); ++tries) {
                const std::string& m = names[(single + tries) % names.size()];
                if (allowed({m}) && (chosen.empty() || uses[m] < uses[chosen.front()])) chosen = {m};
            }
            ++single;
        }
        for (const auto& m : chosen) {
            ++uses[m];
            lastUse[m] = level;
        }
        if (chosen.size() >= 2) lastSeen[chosen] = level;
        std::sort(chosen.begin(), chosen.end());
        byLevel_[static_cast<size_t>(level)] = chosen;
    }
}

const std::vector<std::string>& MechanismSchedule::mechanismsFor(int level) const {
    static const std::vector<std::string> none;
    if (level < 0 || level >= static_cast<int>(byLevel_.size())) return none;
    return byLevel_[static_cast<size_t>(level)];
}

int MechanismSchedule::firstLevelOf(std::vector<std::string> combination) const {
    std::sort(combination.begin(), combination.end());
    for (size_t level = 0; level < byLevel_.size(); ++level)
        if (byLevel_[level] == combination) return static_cast<int>(level);
    return 0;
}

} // namespace pf
