/*
 * Cuts script tokens at a separator and reads integers from the pieces. The integer variants all
 * end in ParseInt, so blanks around a piece are accepted and malformed pieces fail in the same
 * way. Missing separators raise a different exception from bad numbers.
 */
#include "Core/ParseHelper.h"

#include <charconv>

#include "Core/Exceptions.h"

namespace Core {

namespace {
bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f'; }
}  // namespace

int ParseHelper::ParseInt(std::string_view text) {
    std::string_view t = text;
    while (!t.empty() && IsBlank(t.front())) t.remove_prefix(1);
    while (!t.empty() && IsBlank(t.back())) t.remove_suffix(1);
    // std::from_chars accepts a minus but no plus, so the plus is removed by hand.
    if (!t.empty() && t.front() == '+') t.remove_prefix(1);
    int value = 0;
    auto [end, ec] = std::from_chars(t.data(), t.data() + t.size(), value);
    // The end check refuses leftovers as in "12a", and ec covers values beyond 32 bits such as
    // 2147483648.
    if (t.empty() || ec != std::errc() || end != t.data() + t.size()) {
        throw FormatException("Input string was not in a correct format: \"" + std::string(text) + "\"");
    }
    return value;
}

std::pair<std::string, std::string> ParseHelper::Split2(std::string_view text, char separator) {
    const size_t at = text.find(separator);
    if (at == std::string_view::npos) throw IndexOutOfRangeException();
    return {std::string(text.substr(0, at)), std::string(text.substr(at + 1))};
}

std::pair<int, int> ParseHelper::Split2Int(std::string_view text, char separator) {
    auto [a, b] = Split2(text, separator);
    return {ParseInt(a), ParseInt(b)};
}

// With ':' as separator, "a:b:c:d" gives "a", "b" and "c:d"; adjacent separators give an empty
// middle part.
std::tuple<std::string, std::string, std::string> ParseHelper::Split3(std::string_view text, char separator) {
    const size_t first = text.find(separator);
    if (first == std::string_view::npos) throw IndexOutOfRangeException();
    const size_t second = text.find(separator, first + 1);
    if (second == std::string_view::npos) throw IndexOutOfRangeException();
    return {std::string(text.substr(0, first)), std::string(text.substr(first + 1, second - first - 1)),
            std::string(text.substr(second + 1))};
}

// With '_' as separator, "a_b_12" gives 12, while "a_" leaves empty text and throws
// FormatException.
int ParseHelper::ParseLastInt(std::string_view text, char separator) {
    const size_t at = text.rfind(separator);
    return ParseInt(at == std::string_view::npos ? text : text.substr(at + 1));
}

}  // namespace Core
