#pragma once
// Splitting and integer parsing of script tokens at a one-character separator.
#include <string>
#include <string_view>
#include <tuple>
#include <utility>

namespace Core {

class ParseHelper {
public:
    // Before and after the first separator; IndexOutOfRangeException without one.
    static std::pair<std::string, std::string> Split2(std::string_view text, char separator);
    // Split2 with both parts as signed 32-bit integers (FormatException when not).
    static std::pair<int, int> Split2Int(std::string_view text, char separator);
    // Split at the first two separators; the third part keeps any further ones.
    static std::tuple<std::string, std::string, std::string> Split3(std::string_view text, char separator);
    // The integer after the last separator, or the whole text without one.
    static int ParseLastInt(std::string_view text, char separator);
    // A signed 32-bit integer with optional surrounding blanks and sign.
    static int ParseInt(std::string_view text);
};

}  // namespace Core
