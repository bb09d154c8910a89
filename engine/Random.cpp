#include "engine/Random.h"

namespace pf {

int Random::range(int a, int b) {
    if (b <= a) return a;
    // Our own mapping rather than std::uniform_int_distribution, whose output differs between libraries.
    uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(b) - a);
    return a + static_cast<int>(engine_() % span);
}

float Random::range(float a, float b) {
    // 24 random bits over [0, 2^24] inclusive so both ends can be drawn.
    double u = static_cast<double>(engine_() % ((1ull << 24) + 1)) / static_cast<double>(1ull << 24);
    return static_cast<float>(a + (b - a) * u);
}

} // namespace pf
