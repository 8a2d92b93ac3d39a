/*
 * Turns draws from the engine's shared generator into coin flips, chance tests and weighted picks.
 */
#include "Core/Prob.h"

#include <cstdint>
#include <limits>
#include <string>

#include "Core/Exceptions.h"
#include "Core/WeightedIndex.h"
#include "engine/Core/Random.h"

namespace Core {

bool Prob::HalfHalf() { return Engine::Random::Range(0, 2) == 0; }

int Prob::HalfHalfSign() { return HalfHalf() ? 1 : -1; }

bool Prob::TestChance(int chance) { return Engine::Random::Range(0, 100) < chance; }

bool Prob::TestChance01(float chance) { return Engine::Random::Value() < chance; }

int Prob::SampleDiscrete(std::span<const int> weights) {
    const std::int64_t total = WeightedIndex::Sum(weights);
    // Checked before the cast below, which would otherwise narrow a large total to a wrong int.
    if (total > std::numeric_limits<int>::max()) throw ArgumentOutOfRangeException("weights", total);
    return SampleDiscrete(weights, static_cast<int>(total));
}

int Prob::SampleDiscrete(std::span<const int> weights, int weightsSumHint) {
    // A hint below the real sum cuts off the tail: weights 2, 3, 5 with hint 5 never give index 2.
    const int index = WeightedIndex::Walk(weights, Engine::Random::Range(0, weightsSumHint));
    if (index < 0) throw Exception("Sampling failed.");
    return index;
}

}  // namespace Core
