#pragma once
// Number helpers: invariant float parsing, integer/fraction split, direction vectors
// and bit counts.
#include <cstdint>
#include <string_view>

#include "engine/Core/Math.h"

namespace Core {

class MathHelper {
public:
    // A point as decimal separator whatever the locale; surrounding blanks and a
    // leading sign allowed. Malformed text throws FormatException.
    static float ParseFloatInvariant(std::string_view text);
    // intValue = floor(value), fractValue = value - intValue (-1.25 gives -2 and 0.75).
    static void SplitFloatToIntAndFract(float value, int& intValue, float& fractValue);
    // The unit vector (cos a, sin a) of the angle in degrees.
    static Engine::Vector2 DegTo2(float degrees);
    static int CountBits(std::int32_t value);
    static int CountBits(std::uint64_t value);
};

}  // namespace Core
