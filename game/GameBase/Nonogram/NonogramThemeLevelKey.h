/*
 * Works out a theme's difficulty from its key alone and, from that, how many levels it has. This
 * is why the key struct here stores no difficulty, unlike the one based on play order. The helper
 * classes come first because a constructor of the struct calls LevelCount. Theme and level values
 * are stored as given, without range checks.
 */
#pragma once
// A level named by its theme and its 1-based number within the theme: the form of
// level pictures, hint files and level texts.
#include <cstdint>
#include <functional>
#include <string>
#include <utility>

#include "GameBase/Nonogram/NonogramDifficulty.h"
#include "GameBase/Nonogram/NonogramThemeCollection.h"
#include "GameBase/Nonogram/NonogramThemeKey.h"

namespace GameBase::Nonogram {

// Needed for the return type of ToLevelKey, whose body has to wait until the struct is complete.
struct NonogramThemeLevelKey;

class NonogramThemeKeyUtils {
public:
    // Anything outside the Hard ranges counts as Normal, including 0, 20 and keys above 132, so
    // this does not prove that a theme exists.
    static constexpr bool IsNormal(NonogramThemeKey key) { return !NonogramThemeCollection::IsHard(key); }
    static constexpr NonogramDifficulty Difficulty(NonogramThemeKey key) {
        return IsNormal(key) ? NonogramDifficulty::Normal : NonogramDifficulty::Hard;
    }
    // 12 for Normal themes and 8 for Hard ones.
    static constexpr int LevelCount(NonogramThemeKey key) { return NonogramDifficultyUtils::LevelPerTheme(Difficulty(key)); }
    static constexpr NonogramThemeLevelKey ToLevelKey(NonogramThemeKey key, NonogramThemeLevel level);
    // key - 1; debug builds stop on key 0 or a key above 132.
    static int ToArrayIndex(NonogramThemeKey key);
    // "001" to "132", for level resource paths.
    static std::string ToThreeDigits(NonogramThemeKey key);
};

class NonogramThemeLevelUtils {
public:
    // Undoes ToArrayIndex: array index 0 becomes level 1, and level 12 goes back to 11.
    static constexpr NonogramThemeLevel FromIndex(int i) {
        return static_cast<NonogramThemeLevel>(static_cast<std::uint8_t>(i + 1));
    }
    static constexpr int ToArrayIndex(NonogramThemeLevel level) { return static_cast<int>(level) - 1; }
    static constexpr bool IsFirst(NonogramThemeLevel level) { return level == NonogramThemeLevel::First; }
    // Depends on the difficulty: level 8 is the last of a Hard theme but not of a Normal one,
    // which ends at 12.
    static constexpr bool IsLast(NonogramThemeLevel level, NonogramDifficulty d) {
        return static_cast<int>(level) == NonogramDifficultyUtils::LevelPerTheme(d);
    }
    // "01" to "12".
    static std::string ToTwoDigits(NonogramThemeLevel level);
    static std::string ToStringFast(NonogramThemeLevel level) { return std::to_string(static_cast<int>(level)); }
};

// A default key has theme 0, which names no theme, so unlike a default NonogramLevelKey it is not
// a real level.
struct NonogramThemeLevelKey {
    NonogramThemeKey Theme{};
    NonogramThemeLevel Level = NonogramThemeLevel::First;

    constexpr NonogramThemeLevelKey() = default;
    // Not explicit, so {theme, level} converts.
    constexpr NonogramThemeLevelKey(NonogramThemeKey theme, NonogramThemeLevel level) : Theme(theme), Level(level) {}
    // The level of a level index within the theme: (n mod levels per theme) + 1.
    constexpr NonogramThemeLevelKey(NonogramLevelIndex n, NonogramThemeKey theme)
        : Theme(theme),
          Level(static_cast<NonogramThemeLevel>(
              static_cast<std::uint8_t>(static_cast<int>(n) % NonogramThemeKeyUtils::LevelCount(theme) + 1))) {}

    static constexpr NonogramThemeLevelKey First(NonogramThemeKey theme) { return {theme, NonogramThemeLevel::First}; }
    constexpr std::pair<NonogramThemeKey, NonogramThemeLevel> Deconstruct() const { return {Theme, Level}; }

    // "Nature_01".
    std::string GetNormalLevelTextureName() const;
    // "Nature_01_Easy".
    std::string GetEasyLevelTextureName() const;

    constexpr bool operator==(const NonogramThemeLevelKey&) const = default;
    bool Equals(const NonogramThemeLevelKey& other) const { return *this == other; }
    // Multiplication binds tighter than ^, so theme 1, level 1 gives 397 ^ 1 = 396. Levels up to
    // 12 change only the low four bits while themes lie at least 397 apart, so valid keys do not
    // collide.
    constexpr int GetHashCode() const { return static_cast<int>(Theme) * 397 ^ static_cast<int>(Level); }

    // "Nature:01".
    std::string ToString() const;
};

constexpr NonogramThemeLevelKey NonogramThemeKeyUtils::ToLevelKey(NonogramThemeKey key, NonogramThemeLevel level) {
    return {key, level};
}

}  // namespace GameBase::Nonogram

// Allows use as a key in unordered containers, consistent with operator== because both rest on
// theme and level.
template <>
struct std::hash<GameBase::Nonogram::NonogramThemeLevelKey> {
    std::size_t operator()(const GameBase::Nonogram::NonogramThemeLevelKey& k) const noexcept {
        return static_cast<std::size_t>(k.GetHashCode());
    }
};
