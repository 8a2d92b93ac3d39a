#pragma once
// Cached texts "0" to "9".
#include <string>

namespace Core {

class SingleDigit {
public:
    // Throws IndexOutOfRangeException outside 0 to 9.
    static const std::string& ToSingleDigit(int n);
};

}  // namespace Core
