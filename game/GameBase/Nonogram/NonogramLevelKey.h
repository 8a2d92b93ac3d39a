/*
 * Converts between a position in a difficulty's play order and the theme and level found there,
 * using only the number of levels per theme. An index means nothing without its difficulty, so the
 * helpers take both, and the key struct stores both and passes them on. The arithmetic does no
 * range checking; callers keep values inside the catalogue. Keys also pack into 16 bits, and their
 * hash uses the same layout.
 */
#pragma once
// A level named by its difficulty and its position in that difficulty's play order,
// with the conversions of level and theme indices.
#include <cstdint>
#include <functional>
#include <string>
#include <utility>

#include "GameBase/Nonogram/NonogramDifficulty.h"
#include "GameBase/Nonogram/NonogramThemeKey.h"

namespace GameBase::Nonogram {

// Declared early because WithDifficulty below returns this type, while the struct's own methods
// need the index helpers to be defined first.
struct NonogramLevelKey;

class NonogramThemeIndexUtils {
public:
    static constexpr bool IsFirst(NonogramThemeIndex i) { return i == NonogramThemeIndex::First; }
    // Does not stop at the last theme; compare with LastThemeIndex first. The result is cut to 8
    // bits, so 255 wraps to 0.
    static constexpr NonogramThemeIndex Next(NonogramThemeIndex i) {
        return static_cast<NonogramThemeIndex>(static_cast<std::uint8_t>(static_cast<int>(i) + 1));
    }
    // First has no predecessor: 0 - 1 is cut to 8 bits and gives 255, the value that stands for no
    // theme. Test IsFirst before stepping back.
    static constexpr NonogramThemeIndex Prev(NonogramThemeIndex i) {
        return static_cast<NonogramThemeIndex>(static_cast<std::uint8_t>(static_cast<int>(i) - 1));
    }
    // Keeps only the low 8 bits, so 256 would become 0, a valid-looking theme.
    static constexpr NonogramThemeIndex FromIndex(int index) {
        return static_cast<NonogramThemeIndex>(static_cast<std::uint8_t>(index));
    }
    static constexpr NonogramThemeIndex FromArrayIndex(int index) { return FromIndex(index); }
    // The position as an array index; debug builds stop on the 255 of a missing theme
    // (any value of 66 or more names no theme of either difficulty).
    static int ToArrayIndex(NonogramThemeIndex i);
    // Equals Create with theme level 1. Theme 2 starts at 2 x 12 = 24 in Normal and at 2 x 8 = 16
    // in Hard.
    static constexpr NonogramLevelIndex FirstLevelIndex(NonogramThemeIndex i, NonogramDifficulty d) {
        return static_cast<NonogramLevelIndex>(
            static_cast<std::uint16_t>(static_cast<int>(i) * NonogramDifficultyUtils::LevelPerTheme(d)));
    }
    // Themes are shown counted from 1.
    static std::string ToDisplayString(NonogramThemeIndex i) { return std::to_string(static_cast<int>(i) + 1); }
};

class NonogramLevelIndexUtils {
public:
    // The - 1 is there because theme levels count from 1 while indices count from 0. Normal theme
    // 1, level 9 gives 12 x 1 + 9 - 1 = 20. Level 0 would land on the last level of the theme
    // before.
    static constexpr NonogramLevelIndex Create(NonogramThemeIndex theme, NonogramThemeLevel level, NonogramDifficulty d) {
        return static_cast<NonogramLevelIndex>(static_cast<std::uint16_t>(
            NonogramDifficultyUtils::LevelPerTheme(d) * static_cast<int>(theme) + static_cast<int>(level) - 1));
    }
    // Integer division drops the level part. Index 20 is theme 1 in Normal (20 / 12) but theme 2
    // in Hard (20 / 8), so a wrong difficulty gives a wrong theme without any error.
    static constexpr NonogramThemeIndex GetThemeIndex(NonogramLevelIndex n, NonogramDifficulty d) {
        return static_cast<NonogramThemeIndex>(
            static_cast<std::uint8_t>(static_cast<int>(n) / NonogramDifficultyUtils::LevelPerTheme(d)));
    }
    // The remainder is the 0-based place within the theme, and + 1 makes it a theme level. Index
    // 20 gives 20 mod 12 + 1 = 9 in Normal and 20 mod 8 + 1 = 5 in Hard.
    static constexpr NonogramThemeLevel GetThemeLevel(NonogramLevelIndex n, NonogramDifficulty d) {
        return static_cast<NonogramThemeLevel>(
            static_cast<std::uint8_t>(static_cast<int>(n) % NonogramDifficultyUtils::LevelPerTheme(d) + 1));
    }
    // Undoes Create for the same difficulty: Normal index 20 gives theme 1 and level 9.
    static constexpr std::pair<NonogramThemeIndex, NonogramThemeLevel> Deconstruct(NonogramLevelIndex n,
                                                                                    NonogramDifficulty d) {
        return {GetThemeIndex(n, d), GetThemeLevel(n, d)};
    }
    // Only declared here, since the key type is still incomplete; the body follows the struct.
    static constexpr NonogramLevelKey WithDifficulty(NonogramLevelIndex n, NonogramDifficulty d);
    // Crosses into the next theme by itself: Normal 11 is the last level of theme 0 and 12 the
    // first of theme 1.
    static constexpr NonogramLevelIndex Next(NonogramLevelIndex n) {
        return static_cast<NonogramLevelIndex>(static_cast<std::uint16_t>(static_cast<int>(n) + 1));
    }
    // What the play button and analytics show: the index counted from 1.
    static constexpr int ToDisplayInteger(NonogramLevelIndex n) { return static_cast<int>(n) + 1; }
    static std::string ToDisplayString(NonogramLevelIndex n) { return std::to_string(ToDisplayInteger(n)); }
    // The raw 0-based index, unlike ToDisplayString: First gives "0" here and "1" there.
    static std::string ToStringFast(NonogramLevelIndex n) { return std::to_string(static_cast<int>(n)); }
};

// A default key is the first Normal level, a real level, so it cannot serve as a mark for "no
// level".
struct NonogramLevelKey {
    NonogramDifficulty Difficulty = NonogramDifficulty::Normal;
    NonogramLevelIndex LevelIndex = NonogramLevelIndex::First;

    // Constants of the struct's own type can only be declared here, where the type is incomplete;
    // their values are given after it.
    static const NonogramLevelKey Normal_First;
    static const NonogramLevelKey Hard_First;

    constexpr NonogramLevelKey() = default;
    // Not explicit, so {difficulty, index} converts.
    constexpr NonogramLevelKey(NonogramDifficulty difficulty, NonogramLevelIndex index)
        : Difficulty(difficulty), LevelIndex(index) {}

    static constexpr NonogramLevelKey Normal(NonogramLevelIndex n) { return {NonogramDifficulty::Normal, n}; }
    static constexpr NonogramLevelKey Hard(NonogramLevelIndex n) { return {NonogramDifficulty::Hard, n}; }

    constexpr std::pair<NonogramDifficulty, NonogramLevelIndex> Deconstruct() const { return {Difficulty, LevelIndex}; }

    // Bit 15 the difficulty, bits 0 to 14 the index.
    constexpr std::uint16_t Flat() const {
        // The largest index, 779, is far below 32768, so it never reaches the difficulty bit.
        // Difficulty value 1 with index 12 gives 32768 + 12 = 32780.
        return static_cast<std::uint16_t>((static_cast<unsigned>(Difficulty) << 15) | static_cast<unsigned>(LevelIndex));
    }
    // Reverses Flat: 32780 splits into difficulty value 1 and index 12. Bits above 15 are not
    // masked off but end up in the difficulty, so pass only values that Flat produced.
    static constexpr NonogramLevelKey Unflat(std::uint32_t flat) {
        return {static_cast<NonogramDifficulty>(static_cast<std::uint8_t>(flat >> 15)),
                static_cast<NonogramLevelIndex>(static_cast<std::uint16_t>(flat & 0x7FFFu))};
    }

    constexpr NonogramThemeIndex GetThemeIndex() const { return NonogramLevelIndexUtils::GetThemeIndex(LevelIndex, Difficulty); }
    constexpr NonogramThemeLevel GetThemeLevel() const { return NonogramLevelIndexUtils::GetThemeLevel(LevelIndex, Difficulty); }

    // The same difficulty, index + 1; unbounded (callers compare with LastLevelIndex).
    constexpr NonogramLevelKey Next() const { return {Difficulty, NonogramLevelIndexUtils::Next(LevelIndex)}; }

    // Normal levels 0 and 1 are the tutorial levels.
    constexpr bool IsTutorial() const {
        return Difficulty == NonogramDifficulty::Normal && static_cast<int>(LevelIndex) < 2;
    }
    // Index 1 closes the tutorial pair; Hard levels with the same index do not count.
    constexpr bool IsLastTutorial() const {
        return Difficulty == NonogramDifficulty::Normal && static_cast<int>(LevelIndex) == 1;
    }

    constexpr bool operator==(const NonogramLevelKey&) const = default;
    bool Equals(const NonogramLevelKey& other) const { return *this == other; }
    // The flat form for valid keys.
    constexpr int GetHashCode() const {
        // Masking the difficulty to one bit keeps the result within 16 bits. Levels with the same
        // index in the two difficulties differ by 32768, so valid keys do not collide.
        return static_cast<int>(static_cast<unsigned>(LevelIndex) | ((static_cast<unsigned>(Difficulty) & 1u) << 15));
    }

    // "Hard:12".
    std::string ToString() const;
};

// Defined once the type is complete; inline lets several source files include the header without
// duplicate definitions.
inline constexpr NonogramLevelKey NonogramLevelKey::Normal_First{NonogramDifficulty::Normal, NonogramLevelIndex::First};
inline constexpr NonogramLevelKey NonogramLevelKey::Hard_First{NonogramDifficulty::Hard, NonogramLevelIndex::First};

constexpr NonogramLevelKey NonogramLevelIndexUtils::WithDifficulty(NonogramLevelIndex n, NonogramDifficulty d) {
    return {d, n};
}

}  // namespace GameBase::Nonogram

// Lets the key be used in the standard unordered containers. It has to agree with operator==,
// which holds because the hash reads only the two compared fields.
template <>
struct std::hash<GameBase::Nonogram::NonogramLevelKey> {
    std::size_t operator()(const GameBase::Nonogram::NonogramLevelKey& k) const noexcept {
        return static_cast<std::size_t>(k.GetHashCode());
    }
};
