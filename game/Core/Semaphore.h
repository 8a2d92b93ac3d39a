#pragma once
// A counting flag without owners: every holder sets, every holder clears; it is on
// while the count is not zero. Set reports the first holder arriving and Unset the
// last one leaving, so the flag's owner can switch its effect at those moments.
// There is no floor at zero: an unmatched Unset makes the count negative, which
// also reads as on.
#include <cstdint>

namespace Core {

class Semaphore {
public:
    // True only when the count was 0 before.
    constexpr bool Set() { return _count++ == 0; }
    // True only when the count was 1 before.
    constexpr bool Unset() { return _count-- == 1; }
    constexpr explicit operator bool() const { return _count != 0; }
    constexpr std::int32_t Count() const { return _count; }

private:
    std::int32_t _count = 0;
};

}  // namespace Core
