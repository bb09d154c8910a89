#pragma once
#include <string>

namespace pf {

/// Banner sizes the game asks for. A smart banner spans the full screen width.
enum class AdSize { SmartBanner };

/// Where a banner sits on the screen.
enum class AdPosition { Bottom };

enum class Gender { Unknown, Male, Female };

/// A calendar date as ad requests carry it (month 1-12).
struct AdDate {
    int year = 0;
    int month = 0;
    int day = 0;
    bool operator==(const AdDate&) const = default;
};

/// What a completed rewarded video grants, as the ad network reports it.
struct Reward {
    std::string type;
    double amount = 0;
};

} // namespace pf
