#pragma once
// A moment as whole seconds since 2021-02-01 00:00:00 UTC in 32 unsigned bits, the
// form stored in the save file. Arithmetic with Second wraps at 32 bits.
#include <compare>
#include <cstdint>
#include <string>

#include "Core/DateTime.h"
#include "Core/Second.h"

namespace Core {

class StandardTime {
public:
    // 2021-02-01 00:00:00 UTC.
    static constexpr DateTime VeryBeginning{637'477'344'000'000'000, DateTimeKind::Utc};
    static const StandardTime Zero;
    // 2084-06-18 03:33:20 UTC, used for "never".
    static const StandardTime FarFuture;

    constexpr StandardTime() = default;
    constexpr explicit StandardTime(std::uint32_t value) : _value(value) {}
    // Chrono::ToUtc of the argument (an unspecified kind throws), in whole seconds
    // from the epoch truncated toward zero; moments before the epoch wrap.
    explicit StandardTime(DateTime dateTime);
    // The ticks taken as UTC whatever the kind.
    static StandardTime FromDateTimeUtc(DateTime dateTime);

    constexpr explicit operator std::uint32_t() const { return _value; }
    constexpr std::uint32_t Value() const { return _value; }

    DateTime ToUtc() const;

    constexpr bool IsFutureThan(StandardTime t) const { return _value > t._value; }
    constexpr bool IsFutureThanOrSameMoment(StandardTime t) const { return _value >= t._value; }
    constexpr bool IsPastThan(StandardTime t) const { return _value < t._value; }
    constexpr bool IsPastThanOrSameMoment(StandardTime t) const { return _value <= t._value; }

    // This moment when it is not earlier than time; otherwise this moment plus the
    // fewest whole periods that reach time or later. A zero period changes nothing.
    StandardTime RepeatToFutureOrSameMoment(StandardTime time, Second period) const;

    // The unsigned difference read as signed 32 bits.
    friend constexpr Second operator-(StandardTime a, StandardTime b) {
        return Second(static_cast<std::int32_t>(a._value - b._value));
    }
    friend constexpr StandardTime operator+(StandardTime t, Second s) {
        return StandardTime(t._value + static_cast<std::uint32_t>(s.Value()));
    }
    friend constexpr StandardTime operator-(StandardTime t, Second s) {
        return StandardTime(t._value - static_cast<std::uint32_t>(s.Value()));
    }

    friend constexpr bool operator==(StandardTime a, StandardTime b) { return a._value == b._value; }
    friend constexpr auto operator<=>(StandardTime a, StandardTime b) { return a._value <=> b._value; }
    constexpr bool Equals(StandardTime other) const { return _value == other._value; }
    constexpr int CompareTo(StandardTime other) const {
        return _value < other._value ? -1 : (_value > other._value ? 1 : 0);
    }
    constexpr int GetHashCode() const { return static_cast<std::int32_t>(_value); }
    std::string ToString() const { return std::to_string(_value); }

private:
    std::uint32_t _value = 0;
};

inline constexpr StandardTime StandardTime::Zero{0u};
inline constexpr StandardTime StandardTime::FarFuture{2'000'000'000u};

}  // namespace Core
