/*
 * Parses and splits floats, turns angles into directions and counts bits, without keeping any
 * state. Parsing trims the text, takes the sign off, reads the magnitude as a double and narrows
 * it to float last.
 */
#include "Core/MathHelper.h"

#include <bit>
#include <charconv>
#include <cmath>
#include <limits>
#include <string>

#include "Core/Exceptions.h"

namespace Core {

namespace {
bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f'; }

std::string_view Trim(std::string_view text) {
    while (!text.empty() && IsBlank(text.front())) text.remove_prefix(1);
    while (!text.empty() && IsBlank(text.back())) text.remove_suffix(1);
    return text;
}
}  // namespace

float MathHelper::ParseFloatInvariant(std::string_view text) {
    std::string_view t = Trim(text);
    bool negative = false;
    // The sign is taken off here and put back on return, so everything between works on a
    // magnitude. The check below wants a digit or point next, which refuses "+-1".
    if (!t.empty() && (t.front() == '+' || t.front() == '-')) {
        negative = t.front() == '-';
        t.remove_prefix(1);
    }
    // from_chars takes no sign of its own here and no "inf"/"nan" words.
    if (t.empty() || !((t.front() >= '0' && t.front() <= '9') || t.front() == '.')) {
        throw FormatException("Input string was not in a correct format: \"" + std::string(text) + "\"");
    }
    double value = 0;
    auto [end, ec] = std::from_chars(t.data(), t.data() + t.size(), value, std::chars_format::general);
    // An out-of-range result still leaves end after the whole number, so trailing characters are
    // caught in that case too.
    if (end != t.data() + t.size() || (ec != std::errc() && ec != std::errc::result_out_of_range)) {
        throw FormatException("Input string was not in a correct format: \"" + std::string(text) + "\"");
    }
    if (ec == std::errc::result_out_of_range) {
        // Too large reads as infinity, too small as zero.
        const bool tiny = t.find_first_of("eE") != std::string_view::npos &&
                          t[t.find_first_of("eE") + 1] == '-';
        value = tiny ? 0.0 : std::numeric_limits<double>::infinity();
    }
    // A double beyond the float range, such as 1e39, is made infinite first, because casting it to
    // float directly would be undefined.
    if (std::fabs(value) > std::numeric_limits<float>::max()) value = std::copysign(std::numeric_limits<double>::infinity(), value);
    const float f = static_cast<float>(value);
    return negative ? -f : f;
}

void MathHelper::SplitFloatToIntAndFract(float value, int& intValue, float& fractValue) {
    // Out-of-range and NaN values are clamped so the conversion stays defined.
    const float floored = std::floor(value);
    // The negated test is also true for NaN, which therefore gives the lowest int. The upper bound
    // is 2147483648 because the highest int has no exact float form.
    if (!(floored >= -2147483648.0f)) intValue = std::numeric_limits<int>::min();
    else if (floored >= 2147483648.0f) intValue = std::numeric_limits<int>::max();
    else intValue = static_cast<int>(floored);
    fractValue = value - static_cast<float>(intValue);
}

// Degrees become radians first: 0 gives (1, 0) and 90 gives roughly (0, 1).
Engine::Vector2 MathHelper::DegTo2(float degrees) {
    const float a = degrees * Engine::Mathf::PI / 180.0f;
    return {std::cos(a), std::sin(a)};
}

// std::popcount takes unsigned types only; the cast keeps the bit pattern, so -1 counts 32.
int MathHelper::CountBits(std::int32_t value) { return std::popcount(static_cast<std::uint32_t>(value)); }

int MathHelper::CountBits(std::uint64_t value) { return std::popcount(value); }

}  // namespace Core
