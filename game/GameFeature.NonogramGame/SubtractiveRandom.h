#pragma once
// Knuth's subtractive random number generator in its well-known table form (a table
// of 55 state words, MBIG 2147483647, MSEED 161803398), all in signed 32-bit
// arithmetic. The same seed always gives the same sequence; the level data factory
// uses seed 0 so that a level always gets the same extra crossed cells.
#include <array>
#include <cstdint>

namespace GameFeature::NonogramGame {

class SubtractiveRandom {
public:
    static constexpr std::int32_t MBIG = 2147483647;
    static constexpr std::int32_t MSEED = 161803398;

    explicit SubtractiveRandom(std::int32_t seed);

    // The next raw value, 0 to MBIG - 1.
    std::int32_t NextRaw();
    // The next raw value as a fraction in [0, 1).
    double Sample() { return NextRaw() * (1.0 / MBIG); }
    // min + the sample scaled to the range, truncated; for max - min up to MBIG.
    std::int32_t Next(std::int32_t min, std::int32_t max);

private:
    std::array<std::int32_t, 56> _table{};
    int _p = 0;
    int _q = 21;
};

}  // namespace GameFeature::NonogramGame
