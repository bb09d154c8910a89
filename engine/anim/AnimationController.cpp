/*
 * Samples keyed tracks by binary search and linear blending, and finds a state's index by name.
 */
#include "engine/anim/AnimationController.h"

#include <algorithm>

namespace pf {

std::array<float, 4> AnimTrack::sample(float t) const {
    if (keys.empty()) return {};
    if (t <= keys.front().time) return keys.front().value;
    if (t >= keys.back().time) return keys.back().value;
    // The returns above leave t strictly between the first and last key, so both neighbours exist.
    // At t = 1.5 between keys at 1 and 3, u is 0.25.
    auto hi =
        std::upper_bound(keys.begin(), keys.end(), t, [](float x, const AnimKey& k) { return x < k.time; });
    auto lo = hi - 1;
    if (property == AnimProperty::Active) return lo->value;
    float span = hi->time - lo->time;
    float u = span > 0 ? (t - lo->time) / span : 1.0f;
    std::array<float, 4> out{};
    for (size_t i = 0; i < 4; ++i)
        out[i] = lo->value[i] + (hi->value[i] - lo->value[i]) * u;
    return out;
}

int AnimationController::stateIndex(const std::string& stateName) const {
    for (size_t i = 0; i < states.size(); ++i)
        if (states[i].name == stateName) return static_cast<int>(i);
    return -1;
}

} // namespace pf
