#pragma once
// A local calendar date in three bytes: year minus 2020, month, day. Stored in the
// save file in its 16-bit flat form: year << 9 | month << 5 | day.
#include <cstdint>
#include <string>

#include "Core/DateTime.h"

namespace Core {

class StandardTime;

struct GameDate {
    std::uint8_t YearFrom2020 = 0;
    std::uint8_t Month = 0;
    std::uint8_t Day = 0;

    constexpr GameDate() = default;
    constexpr GameDate(std::uint8_t yearFrom2020, std::uint8_t month, std::uint8_t day)
        : YearFrom2020(yearFrom2020), Month(month), Day(day) {}
    // The local date of the moment.
    explicit GameDate(StandardTime standardTime);
    // The local date of Chrono::ToLocal(dateTime); an unspecified kind throws.
    explicit GameDate(DateTime dateTime);

    static GameDate Today();

    constexpr std::uint16_t Flat() const {
        return static_cast<std::uint16_t>((YearFrom2020 << 9) | (Month << 5) | Day);
    }
    static constexpr GameDate Unflat(std::uint16_t flat) {
        return GameDate(static_cast<std::uint8_t>(flat >> 9), static_cast<std::uint8_t>((flat >> 5) & 0x0F),
                        static_cast<std::uint8_t>(flat & 0x1F));
    }

    // "yy/MM/dd" with these literal slashes whatever the culture.
    std::string ToString() const;
    // The culture's short date of the date's local midnight.
    std::string FormatCultureShortDate() const;
    // Local midnight of the date; a month or day outside the calendar throws
    // ArgumentOutOfRangeException.
    DateTime ToDateTime() const;
    explicit operator DateTime() const { return ToDateTime(); }

    friend constexpr bool operator==(GameDate a, GameDate b) {
        return a.YearFrom2020 == b.YearFrom2020 && a.Month == b.Month && a.Day == b.Day;
    }
    constexpr bool Equals(GameDate other) const { return *this == other; }
    // Year, then month, then day. There is no <= or >=.
    friend constexpr bool operator<(GameDate a, GameDate b) { return a.Key() < b.Key(); }
    friend constexpr bool operator>(GameDate a, GameDate b) { return a.Key() > b.Key(); }
    constexpr int GetHashCode() const {
        std::uint32_t h = YearFrom2020 * 397u;
        h = (h ^ Month) * 397u;
        return static_cast<std::int32_t>(h ^ Day);
    }

private:
    constexpr std::uint32_t Key() const { return (YearFrom2020 << 16) | (Month << 8) | Day; }
};

}  // namespace Core
