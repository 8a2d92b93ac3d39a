#pragma once
// Weighted choice and sampling without replacement from the engine's shared
// generator.
#include <span>
#include <vector>

namespace Core {

class Sampler {
public:
    // A weighted index from [0, sum of the weights). The sum is taken in 64 bits;
    // throws "Something went wrong." when no index is reached, and
    // ArgumentOutOfRangeException when the sum does not fit the generator's range.
    static int FromWeights(std::span<const int> weights);

    // count distinct elements in the order they were picked. Each pick draws an
    // index and draws again while it repeats an earlier pick.
    template <class T>
    static std::vector<T> WithoutReplacement(std::span<const T> array, int count) {
        std::vector<T> picked;
        for (int index : PickIndices(static_cast<int>(array.size()), count)) picked.push_back(array[index]);
        return picked;
    }
    template <class T>
    static std::vector<T> WithoutReplacement(const std::vector<T>& array, int count) {
        return WithoutReplacement(std::span<const T>(array), count);
    }

    // The indices WithoutReplacement picks from an array of the given length.
    static std::vector<int> PickIndices(int length, int count);
};

}  // namespace Core
