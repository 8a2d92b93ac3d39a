#pragma once
// Texts of small numbers for counters, clues and dates that are updated every frame:
// the texts of 0 to 99 are built once and shared.
#include <cstdint>
#include <string>
#include <string_view>

namespace Core {

class SmallNumberUtils {
public:
    // The shared text for 0 to 99, the ordinary decimal text otherwise (short enough
    // to stay in the string's own buffer).
    static std::string ToStringSmallNumber(int n);
    static std::string ToStringSmallNumber(std::uint8_t n);
    // The shared two-digit text "00" to "99"; IndexOutOfRangeException otherwise.
    static const std::string& ToTwoDigits(int n);
    static const std::string& ToTwoDigits(std::uint8_t n) { return ToTwoDigits(static_cast<int>(n)); }
    // "7" for 7, "12" for 12.
    static const std::string& ToTwoDigitsWithoutLeadingZero(int n);
    // The number of the first two characters, not validated ("09" gives 9).
    static int ParseTwoDigits(std::string_view token);
    // Hundreds, tens and units digit of 0 to 999 ("007").
    static std::string ToThreeDigits(int value);
    // The shared text of 0 to 99 (IndexOutOfRangeException otherwise).
    static const std::string& Cached(int n);
};

}  // namespace Core
