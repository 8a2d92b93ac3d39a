#pragma once
// Replaces a stored array only when the new one differs.
#include <vector>

namespace Core {

class ArrayUtils {
public:
    // Stores the new array and returns true when it differs in length or in any
    // element; otherwise leaves the stored one and returns false.
    template <class T>
    static bool ReplaceIfSequenceNotEqual(std::vector<T>& stored, const std::vector<T>& replacement) {
        if (stored == replacement) return false;
        stored = replacement;
        return true;
    }
};

}  // namespace Core
