#pragma once
// The identifiers of the nonogram catalogue. A level is named either by its difficulty
// and its position in that difficulty's play order (NonogramLevelKey: progress,
// results, commands, snapshots), or by its theme and its 1-based number within the
// theme (NonogramThemeLevelKey: pictures, hint files, level texts).
#include <cstdint>

namespace GameBase::Nonogram {

// A theme's permanent identifier: 1 to 132 without 20.
enum class NonogramThemeKey : std::uint16_t {};

// A theme's position in its difficulty's play order.
enum class NonogramThemeIndex : std::uint8_t { First = 0 };

// A level's number within its theme, from 1 to 12 (Normal) or 8 (Hard).
enum class NonogramThemeLevel : std::uint8_t { First = 1 };

// A level's position in its difficulty's play order:
// theme index x levels per theme + theme level - 1.
enum class NonogramLevelIndex : std::uint16_t { First = 0 };

}  // namespace GameBase::Nonogram
