#pragma once
// A signed duration in whole seconds (pencil refill time, play time, stopwatch).
// Arithmetic wraps at 32 bits like the stored value.
#include <compare>
#include <cstdint>
#include <string>

#include "Core/IIntLike.h"

namespace Core {

class Second final : public IIntLike {
public:
    static const Second Zero;
    static const Second One;
    static const Second OneMinute;
    static const Second TenMinutes;
    static const Second OneHour;

    constexpr Second() = default;
    constexpr explicit Second(std::int32_t value) : _value(value) {}
    constexpr explicit Second(std::uint32_t value) : _value(static_cast<std::int32_t>(value)) {}
    constexpr Second(const Second&) = default;
    constexpr Second& operator=(const Second&) = default;

    constexpr explicit operator std::int32_t() const { return _value; }
    constexpr std::int32_t Value() const { return _value; }
    int GetValue() const override { return _value; }
    void Assign(int value) override { _value = value; }

    friend constexpr Second operator+(Second a, Second b) { return Second(Wrap(Raw(a) + Raw(b))); }
    friend constexpr Second operator-(Second a, Second b) { return Second(Wrap(Raw(a) - Raw(b))); }
    friend constexpr Second operator*(Second a, int k) { return Second(Wrap(Raw(a) * static_cast<std::uint32_t>(k))); }
    friend constexpr Second operator*(int k, Second a) { return a * k; }
    constexpr Second& operator+=(Second o) { return *this = *this + o; }
    constexpr Second& operator-=(Second o) { return *this = *this - o; }
    constexpr Second& operator++() { return *this = *this + Second(1); }
    constexpr Second& operator--() { return *this = *this - Second(1); }
    constexpr Second operator++(int) { Second old = *this; ++*this; return old; }
    constexpr Second operator--(int) { Second old = *this; --*this; return old; }

    friend constexpr bool operator==(Second a, Second b) { return a._value == b._value; }
    friend constexpr auto operator<=>(Second a, Second b) { return a._value <=> b._value; }
    constexpr int CompareTo(Second other) const { return _value < other._value ? -1 : (_value > other._value ? 1 : 0); }
    constexpr bool Equals(Second other) const { return _value == other._value; }
    constexpr int GetHashCode() const { return _value; }

    std::string ToString() const { return std::to_string(_value); }
    // "HH:MM:SS" with hours, minutes within the hour and seconds within the minute,
    // each at least two digits (a negative value prints its signs: "-01:-02:-05").
    std::string ToStr_HHMMSS() const;
    // "MM:SS", hours dropped.
    std::string ToStr_MMSS() const;
    // "MM:SS" when optionalHour is set and the value is within an hour either way.
    std::string ToStr_HHMMSS(bool optionalHour) const;

private:
    static constexpr std::uint32_t Raw(Second s) { return static_cast<std::uint32_t>(s._value); }
    static constexpr std::int32_t Wrap(std::uint32_t v) { return static_cast<std::int32_t>(v); }

    std::int32_t _value = 0;
};

inline constexpr Second Second::Zero{0};
inline constexpr Second Second::One{1};
inline constexpr Second Second::OneMinute{60};
inline constexpr Second Second::TenMinutes{600};
inline constexpr Second Second::OneHour{3600};

}  // namespace Core
