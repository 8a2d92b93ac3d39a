// Prob and Sampler: every draw goes through the engine's shared generator.
#include <algorithm>
#include <cstdint>
#include <limits>
#include <string>

#include "Core/Exceptions.h"
#include "Core/Prob.h"
#include "Core/Sampler.h"
#include "engine/Core/Random.h"

namespace Core {

namespace {
std::int64_t Sum(std::span<const int> weights) {
    std::int64_t total = 0;
    for (int w : weights) total += w;
    return total;
}

// Walks the weights subtracting each from r; the first index where r turns
// negative is the result, -1 when none.
int Walk(std::span<const int> weights, std::int64_t r) {
    for (size_t i = 0; i < weights.size(); ++i) {
        r -= weights[i];
        if (r < 0) return static_cast<int>(i);
    }
    return -1;
}
}  // namespace

bool Prob::HalfHalf() { return Engine::Random::Range(0, 2) == 0; }

int Prob::HalfHalfSign() { return HalfHalf() ? 1 : -1; }

bool Prob::TestChance(int chance) { return Engine::Random::Range(0, 100) < chance; }

bool Prob::TestChance01(float chance) { return Engine::Random::Value() < chance; }

int Prob::SampleDiscrete(std::span<const int> weights) {
    const std::int64_t total = Sum(weights);
    if (total > std::numeric_limits<int>::max()) throw ArgumentOutOfRangeException("weights", total);
    return SampleDiscrete(weights, static_cast<int>(total));
}

int Prob::SampleDiscrete(std::span<const int> weights, int weightsSumHint) {
    const int index = Walk(weights, Engine::Random::Range(0, weightsSumHint));
    if (index < 0) throw Exception("Sampling failed.");
    return index;
}

int Sampler::FromWeights(std::span<const int> weights) {
    // Summed wide: 32-bit addition would go negative for large weights and the draw
    // would no longer follow them.
    const std::int64_t total = Sum(weights);
    if (total > std::numeric_limits<int>::max()) throw ArgumentOutOfRangeException("weights", total);
    const int index = Walk(weights, Engine::Random::Range(0, static_cast<int>(total)));
    if (index < 0) throw Exception("Something went wrong.");
    return index;
}

std::vector<int> Sampler::PickIndices(int length, int count) {
    if (count < 0) throw ArgumentOutOfRangeException("count", count);
    if (length < count) {
        throw Exception("Array length is less and sampling count: " + std::to_string(length) + " < " +
                        std::to_string(count));
    }
    std::vector<int> picked;
    picked.reserve(static_cast<size_t>(count));
    for (int slot = 0; slot < count; ++slot) {
        int index = Engine::Random::Range(0, length);
        while (std::find(picked.begin(), picked.end(), index) != picked.end()) index = Engine::Random::Range(0, length);
        picked.push_back(index);
    }
    return picked;
}

}  // namespace Core
