#pragma once
// Coin flips, percent chances and weighted choices, all drawn from the engine's
// shared generator (one number per call unless stated otherwise).
#include <cstdint>
#include <span>

namespace Core {

class Prob {
public:
    static bool HalfHalf();
    // +1 or -1.
    static int HalfHalfSign();
    // A chance in percent: 0 never, 100 or more always.
    static bool TestChance(int chance);
    static bool TestChance01(float chance);
    // A weighted index drawn from [0, sum of the weights); throws "Sampling failed."
    // when no index is reached (all weights 0, or empty).
    static int SampleDiscrete(std::span<const int> weights);
    // The same with a total the caller keeps; a draw at or past the real sum throws.
    static int SampleDiscrete(std::span<const int> weights, int weightsSumHint);
};

}  // namespace Core
