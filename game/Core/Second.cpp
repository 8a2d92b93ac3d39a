/*
 * Formats a signed number of seconds as clock text: Split cuts it into parts and AppendD2 writes
 * each part with its own sign.
 */
#include "Core/Second.h"

namespace Core {

namespace {
// At least two digits, a minus sign in front of negative values.
void AppendD2(std::string& out, std::int64_t v) {
    if (v < 0) {
        out += '-';
        v = -v;
    }
    if (v < 10) out += '0';
    out += std::to_string(v);
}
struct Parts {
    std::int64_t Hours, Minutes, Seconds;
};
Parts Split(std::int32_t value) {
    const std::int64_t v = value;
    const std::int64_t h = v / 3600;
    // Division truncates toward zero, so every nonzero part keeps the sign: -3725 gives hours -1,
    // minutes -62 + 60 = -2 and seconds -5.
    return {h, v / 60 - h * 60, v % 60};
}
}  // namespace

std::string Second::ToStr_HHMMSS() const {
    const Parts p = Split(_value);
    std::string out;
    AppendD2(out, p.Hours);
    out += ':';
    AppendD2(out, p.Minutes);
    out += ':';
    AppendD2(out, p.Seconds);
    return out;
}

std::string Second::ToStr_MMSS() const {
    const Parts p = Split(_value);
    std::string out;
    AppendD2(out, p.Minutes);
    out += ':';
    AppendD2(out, p.Seconds);
    return out;
}

std::string Second::ToStr_HHMMSS(bool optionalHour) const {
    // Within these bounds the hour part is 0: 3599 gives "59:59", while 3600 gives "01:00:00".
    if (optionalHour && _value >= -3599 && _value <= 3599) return ToStr_MMSS();
    return ToStr_HHMMSS();
}

}  // namespace Core
