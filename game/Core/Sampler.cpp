/*
 * Picks one weighted index, or several distinct ones, from the engine's shared generator.
 * FromWeights makes a single draw below the sum of the weights, while PickIndices uses a varying
 * number of draws because it repeats them on a clash.
 */
#include "Core/Sampler.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <string>

#include "Core/Exceptions.h"
#include "Core/WeightedIndex.h"
#include "engine/Core/Random.h"

namespace Core {

int Sampler::FromWeights(std::span<const int> weights) {
    // Summed wide: 32-bit addition would go negative for large weights and the draw
    // would no longer follow them.
    const std::int64_t total = WeightedIndex::Sum(weights);
    if (total > std::numeric_limits<int>::max()) throw ArgumentOutOfRangeException("weights", total);
    const int index = WeightedIndex::Walk(weights, Engine::Random::Range(0, static_cast<int>(total)));
    if (index < 0) throw Exception("Something went wrong.");
    return index;
}

std::vector<int> Sampler::PickIndices(int length, int count) {
    if (count < 0) throw ArgumentOutOfRangeException("count", count);
    // Also keeps the loop below finite: with more slots than indices, the redraw would never find
    // a free one.
    if (length < count) {
        throw Exception("Array length is less and sampling count: " + std::to_string(length) + " < " +
                        std::to_string(count));
    }
    std::vector<int> picked;
    picked.reserve(static_cast<size_t>(count));
    for (int slot = 0; slot < count; ++slot) {
        // When count equals length, the last slot redraws until it hits the one index left, so the
        // cost climbs as count nears length.
        int index = Engine::Random::Range(0, length);
        while (std::find(picked.begin(), picked.end(), index) != picked.end()) index = Engine::Random::Range(0, length);
        picked.push_back(index);
    }
    return picked;
}

}  // namespace Core
