#pragma once
// A local date as whole days since 2020-01-01 in 16 bits, for once-a-day limits.
#include <cstdint>

#include "Core/DateTime.h"

namespace Core {

class GameDateV2 {
public:
    // 2020-01-01 00:00:00 local.
    static constexpr DateTime VeryBeginning{637'134'336'000'000'000, DateTimeKind::Local};

    constexpr GameDateV2() = default;
    constexpr explicit GameDateV2(std::uint16_t days) : _daysSince2020(days) {}
    constexpr explicit operator std::uint16_t() const { return _daysSince2020; }
    constexpr std::uint16_t Days() const { return _daysSince2020; }

    // Whole days since VeryBeginning truncated toward zero, low 16 bits; the kind of
    // the argument is not looked at.
    static GameDateV2 FromLocalTime(DateTime dateTime);
    static GameDateV2 Today();

    constexpr GameDateV2 Tomorrow() const { return GameDateV2(static_cast<std::uint16_t>(_daysSince2020 + 1)); }
    constexpr DateTime ToLocal() const {
        return DateTime(VeryBeginning.Ticks() + _daysSince2020 * DateTime::TicksPerDay, DateTimeKind::Local);
    }

    friend constexpr bool operator==(GameDateV2 a, GameDateV2 b) { return a._daysSince2020 == b._daysSince2020; }
    constexpr bool Equals(GameDateV2 other) const { return *this == other; }
    constexpr int GetHashCode() const { return _daysSince2020; }

private:
    std::uint16_t _daysSince2020 = 0;
};

}  // namespace Core
