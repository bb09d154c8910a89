#pragma once
#include <cstdint>
#include <random>

namespace pf {

/// The game's seeded random source; every run with the same seed draws the same numbers.
class Random {
public:
    explicit Random(uint64_t seed = 1) : engine_(seed) {}
    void seed(uint64_t s) { engine_.seed(s); }
    /// Uniform over a … b − 1; returns a when the range is empty.
    int range(int a, int b);
    /// Uniform over [a, b], both ends included.
    float range(float a, float b);
    /// Uniform over [0, 1].
    float value() { return range(0.0f, 1.0f); }

private:
    std::mt19937_64 engine_;
};

} // namespace pf
