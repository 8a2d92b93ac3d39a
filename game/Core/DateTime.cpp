/*
 * Converts between tick counts and calendar fields, and renders dates from patterns. The
 * constructors check the fields, turn the date into a day number and add the time of day. The
 * year, month and day getters and ToString run the opposite conversion from the floored day
 * number. Added seconds or days are rounded to whole ticks, while Unix seconds are truncated.
 */
#include "Core/DateTime.h"

#include <cmath>

#include "Core/CultureInfo.h"
#include "Core/Exceptions.h"

namespace Core {

namespace {
// Days from 0001-01-01 to the given date (proleptic Gregorian).
std::int64_t DaysFromCivil(int y, int m, int d) {
    // January and February count as months 10 and 11 of the previous year, so a leap day falls at
    // the very end of a year.
    y -= m <= 2;
    // An era is 400 years or 146097 days, one full leap cycle; the adjustment makes the division
    // round down for negative years.
    const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
    const std::int64_t yoe = y - era * 400;
    // Day within the March-based year, from 0: 1 April gives (153 * 1 + 2) / 5 + 1 - 1 = 31, the
    // length of March.
    const std::int64_t doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const std::int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    // 719162 days separate 0001-01-01 from 1970-01-01; the formula counts from 0000-03-01.
    return era * 146097 + doe - 719468 + 719162;
}

struct Civil {
    int Year, Month, Day;
};

Civil CivilFromDays(std::int64_t days) {
    std::int64_t z = days - 719162 + 719468;
    const std::int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const std::int64_t doe = z - era * 146097;
    // Takes out the leap days before dividing by 365, so the last day of a leap year stays in its
    // year: day 1460 gives (1460 - 1) / 365 = 3, not 4.
    const std::int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const std::int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const std::int64_t mp = (5 * doy + 2) / 153;
    const int d = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    const int m = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    const int y = static_cast<int>(yoe + era * 400 + (m <= 2));
    return {y, m, d};
}

// Ticks below zero belong to the day before: -1 tick gives day -1, where plain division would give
// 0.
std::int64_t FloorDiv(std::int64_t a, std::int64_t b) {
    std::int64_t q = a / b;
    return (a % b != 0 && ((a < 0) != (b < 0))) ? q - 1 : q;
}

bool IsLeap(int y) { return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0; }

int DaysInMonth(int y, int m) {
    static constexpr int days[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return m == 2 && IsLeap(y) ? 29 : days[m - 1];
}

// The width is a minimum for the digits alone; longer values are kept whole, and a minus sign
// comes on top.
void AppendPadded(std::string& out, long long value, int width) {
    std::string digits = std::to_string(value < 0 ? -value : value);
    if (value < 0) out += '-';
    for (int i = static_cast<int>(digits.size()); i < width; ++i) out += '0';
    out += digits;
}

std::int64_t TicksFromDouble(double ticks) {
    // Casting NaN or a value outside the 64-bit range is undefined, so both are refused; the limit
    // sits just under 2^63, about 9.223e18.
    if (!std::isfinite(ticks) || std::fabs(ticks) > 9.2e18) throw ArgumentOutOfRangeException("value");
    return static_cast<std::int64_t>(ticks);
}
}  // namespace

DateTime::DateTime(int year, int month, int day, DateTimeKind kind)
    : DateTime(year, month, day, 0, 0, 0, 0, kind) {}

DateTime::DateTime(int year, int month, int day, int hour, int minute, int second, int millisecond,
                   DateTimeKind kind) {
    if (year < 1 || year > 9999) throw ArgumentOutOfRangeException("year", year);
    if (month < 1 || month > 12) throw ArgumentOutOfRangeException("month", month);
    // Relies on the year and month checks above, since DaysInMonth uses the month as an array
    // index.
    if (day < 1 || day > DaysInMonth(year, month)) throw ArgumentOutOfRangeException("day", day);
    if (hour < 0 || hour > 23) throw ArgumentOutOfRangeException("hour", hour);
    if (minute < 0 || minute > 59) throw ArgumentOutOfRangeException("minute", minute);
    if (second < 0 || second > 59) throw ArgumentOutOfRangeException("second", second);
    if (millisecond < 0 || millisecond > 999) throw ArgumentOutOfRangeException("millisecond", millisecond);
    _ticks = DaysFromCivil(year, month, day) * TicksPerDay +
             ((hour * 3600LL + minute * 60LL + second) * 1000LL + millisecond) * 10'000LL;
    _kind = kind;
}

DateTime DateTime::FromUnixSeconds(double seconds, DateTimeKind kind) {
    return DateTime(UnixEpochTicks + TicksFromDouble(seconds * 1e7), kind);
}

int DateTime::Year() const { return CivilFromDays(FloorDiv(_ticks, TicksPerDay)).Year; }
int DateTime::Month() const { return CivilFromDays(FloorDiv(_ticks, TicksPerDay)).Month; }
int DateTime::Day() const { return CivilFromDays(FloorDiv(_ticks, TicksPerDay)).Day; }

// Rounding first keeps a product that lands just below a whole tick from losing that tick to the
// truncation in TicksFromDouble.
DateTime DateTime::AddSeconds(double seconds) const { return AddTicks(TicksFromDouble(std::nearbyint(seconds * 1e7))); }

DateTime DateTime::AddDays(double days) const { return AddTicks(TicksFromDouble(std::nearbyint(days * 864e9))); }

std::string DateTime::ToString(std::string_view pattern, const CultureInfo& culture) const {
    const Civil c = CivilFromDays(FloorDiv(_ticks, TicksPerDay));
    std::string out;
    size_t i = 0;
    // Each pass takes a run of one repeated character, whose length selects the format. Quotes and
    // escapes move i themselves and continue, skipping the advance at the bottom.
    while (i < pattern.size()) {
        const char ch = pattern[i];
        size_t run = 1;
        while (i + run < pattern.size() && pattern[i + run] == ch) ++run;
        switch (ch) {
            case 'y':
                // For 2005, "yy" gives 05 and "y" gives 5; three or more letters give the whole
                // year.
                if (run <= 2) AppendPadded(out, c.Year % 100, static_cast<int>(run));
                else AppendPadded(out, c.Year, static_cast<int>(run));
                break;
            case 'M':
                if (run > 2) throw FormatException("Month names are not supported in date patterns.");
                AppendPadded(out, c.Month, static_cast<int>(run));
                break;
            case 'd':
                if (run > 2) throw FormatException("Day names are not supported in date patterns.");
                AppendPadded(out, c.Day, static_cast<int>(run));
                break;
            case 'H': AppendPadded(out, Hour(), run >= 2 ? 2 : 1); break;
            // Hours 0 and 12 both show as 12, and 13 shows as 1.
            case 'h': AppendPadded(out, Hour() % 12 == 0 ? 12 : Hour() % 12, run >= 2 ? 2 : 1); break;
            case 'm': AppendPadded(out, Minute(), run >= 2 ? 2 : 1); break;
            case 's': AppendPadded(out, Second(), run >= 2 ? 2 : 1); break;
            case '/':
                for (size_t k = 0; k < run; ++k) out += culture.DateSeparator;
                break;
            case ':':
                for (size_t k = 0; k < run; ++k) out += culture.TimeSeparator;
                break;
            case '\'':
            case '"': {
                // Only the same kind of quote closes the literal, so the other kind can appear
                // inside it.
                size_t end = pattern.find(ch, i + 1);
                if (end == std::string_view::npos) throw FormatException("Unterminated quote in date pattern.");
                out.append(pattern.substr(i + 1, end - i - 1));
                i = end + 1;
                continue;
            }
            case '\\':
                if (i + 1 >= pattern.size()) throw FormatException("Trailing escape in date pattern.");
                out += pattern[i + 1];
                i += 2;
                continue;
            default:
                // Literal letters must be quoted or escaped, which is why CultureInfo quotes its
                // literals; characters such as dots, spaces and digits pass through unchanged.
                if ((ch >= 'a' && ch <= 'z') || (ch >= 'A' && ch <= 'Z')) {
                    throw FormatException(std::string("Unsupported date pattern letter: ") + ch);
                }
                out.append(run, ch);
                break;
        }
        i += run;
    }
    return out;
}

}  // namespace Core
