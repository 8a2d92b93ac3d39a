#pragma once
// The weighted walk shared by Prob and Sampler: subtract each weight from a draw;
// the first index where it turns negative is chosen.
#include <cstdint>
#include <span>

namespace Core {

struct WeightedIndex {
    // The sum of the weights, taken in 64 bits.
    static std::int64_t Sum(std::span<const int> weights) {
        std::int64_t total = 0;
        for (int w : weights) total += w;
        return total;
    }
    // The chosen index for the draw r, -1 when none is reached.
    static int Walk(std::span<const int> weights, std::int64_t r) {
        for (std::size_t i = 0; i < weights.size(); ++i) {
            r -= weights[i];
            if (r < 0) return static_cast<int>(i);
        }
        return -1;
    }
};

}  // namespace Core
