#pragma once
// A calendar date-time: a count of 100 ns ticks since 0001-01-01 00:00:00 with a
// kind that says whether it is UTC, local or unspecified. Proleptic Gregorian
// calendar, years 1 to 9999.
#include <cstdint>
#include <string>
#include <string_view>

namespace Core {

class CultureInfo;

enum class DateTimeKind : std::uint8_t { Unspecified = 0, Utc = 1, Local = 2 };

// A duration in ticks.
struct TimeSpan {
    std::int64_t Ticks = 0;
    constexpr double TotalSeconds() const { return static_cast<double>(Ticks) / 1e7; }
    constexpr double TotalDays() const { return static_cast<double>(Ticks) / 864e9; }
    friend constexpr bool operator==(TimeSpan, TimeSpan) = default;
};

class DateTime {
public:
    static constexpr std::int64_t TicksPerSecond = 10'000'000;
    static constexpr std::int64_t TicksPerDay = TicksPerSecond * 86'400;
    // 1970-01-01 00:00:00.
    static constexpr std::int64_t UnixEpochTicks = 621'355'968'000'000'000;

    constexpr DateTime() = default;
    constexpr DateTime(std::int64_t ticks, DateTimeKind kind) : _ticks(ticks), _kind(kind) {}
    // Throws ArgumentOutOfRangeException for a field outside the calendar.
    DateTime(int year, int month, int day, DateTimeKind kind = DateTimeKind::Unspecified);
    DateTime(int year, int month, int day, int hour, int minute, int second, int millisecond = 0,
             DateTimeKind kind = DateTimeKind::Unspecified);

    static DateTime FromUnixSeconds(double seconds, DateTimeKind kind);

    constexpr std::int64_t Ticks() const { return _ticks; }
    constexpr DateTimeKind Kind() const { return _kind; }
    int Year() const;
    int Month() const;
    int Day() const;
    constexpr int Hour() const { return static_cast<int>(TimeOfDayTicks() / (TicksPerSecond * 3600)); }
    constexpr int Minute() const { return static_cast<int>(TimeOfDayTicks() / (TicksPerSecond * 60) % 60); }
    constexpr int Second() const { return static_cast<int>(TimeOfDayTicks() / TicksPerSecond % 60); }
    constexpr int Millisecond() const { return static_cast<int>(TimeOfDayTicks() / 10'000 % 1000); }
    // Midnight of the same day, same kind.
    constexpr DateTime Date() const { return DateTime(_ticks - TimeOfDayTicks(), _kind); }

    constexpr DateTime AddTicks(std::int64_t ticks) const { return DateTime(_ticks + ticks, _kind); }
    DateTime AddSeconds(double seconds) const;
    DateTime AddDays(double days) const;

    // Custom pattern formatting: yyyy yyy yy y, MM M, dd d, HH H, hh h, mm m, ss s,
    // "/" (the culture's date separator), ":" (its time separator), quoted literals
    // and backslash escapes; every other letter throws FormatException.
    std::string ToString(std::string_view pattern, const CultureInfo& culture) const;

    friend constexpr TimeSpan operator-(DateTime a, DateTime b) { return TimeSpan{a._ticks - b._ticks}; }
    // Equality and order compare the ticks only, whatever the kinds.
    friend constexpr bool operator==(DateTime a, DateTime b) { return a._ticks == b._ticks; }
    friend constexpr auto operator<=>(DateTime a, DateTime b) { return a._ticks <=> b._ticks; }

private:
    constexpr std::int64_t TimeOfDayTicks() const {
        const std::int64_t r = _ticks % TicksPerDay;
        return r < 0 ? r + TicksPerDay : r;
    }

    std::int64_t _ticks = 0;
    DateTimeKind _kind = DateTimeKind::Unspecified;
};

}  // namespace Core
