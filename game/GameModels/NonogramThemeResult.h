#pragma once
// The best stars of one theme's levels: two bits per level in one 32-bit word, level 1
// in the lowest two bits; 0 = not cleared, 1 to 3 = the best star count.
#include <cstdint>
#include <string>

#include "GameBase/Nonogram/NonogramDifficulty.h"
#include "GameBase/Nonogram/NonogramThemeKey.h"

namespace GameModels {

class NonogramThemeResult {
public:
    static constexpr std::uint32_t NotPlayed = 0;
    static constexpr std::uint32_t PerfectNormal = 0xFFFFFF;
    static constexpr std::uint32_t PerfectHard = 0xFFFF;

    explicit NonogramThemeResult(GameBase::Nonogram::NonogramDifficulty difficulty)
        : NonogramThemeResult(NotPlayed, difficulty) {}
    NonogramThemeResult(std::uint32_t data, GameBase::Nonogram::NonogramDifficulty difficulty)
        : _data(data), _difficulty(difficulty),
          _levelCount(GameBase::Nonogram::NonogramDifficultyUtils::LevelPerTheme(difficulty)) {}

    static constexpr std::uint32_t Perfect(GameBase::Nonogram::NonogramDifficulty difficulty) {
        return GameBase::Nonogram::NonogramDifficultyUtils::IsNormal(difficulty) ? PerfectNormal : PerfectHard;
    }

    std::uint32_t GetValue() const { return _data; }
    int LevelCount() const { return _levelCount; }

    // The stars of a level counted from 1; a level outside 1 to the theme's level
    // count throws ArgumentOutOfRange ("themeLevel").
    int GetStarCount(int themeLevel) const;
    bool IsCompleted(int themeLevel) const { return GetStarCount(themeLevel) != 0; }
    bool IsNotCompleted(int themeLevel) const { return GetStarCount(themeLevel) == 0; }
    bool HasPlayed() const { return _data != NotPlayed; }
    bool IsPerfect() const { return _data == Perfect(_difficulty); }
    bool IsCompletedAll() const;

    // Replaces the level's field; stars outside 0 to 3 throw ArgumentOutOfRange.
    void SetStarCount(int themeLevel, int stars);
    void ForceSetStarCount(int themeLevel, int stars) { SetStarCount(themeLevel, stars); }

    int CountStars() const;
    // Also gives the number of levels with stars.
    int CountStars(int& completedLevelCount) const;

    // The highest level with stars, or 1 when none has.
    int GetLastCompletedLevelOrFirstLevel() const;
    // The first level without stars counting from level 1; false and 0 when all have.
    bool TryGetLastNotCompletedLevel(int& level) const;

    // The same with the catalogue's level type.
    int GetStarCount(GameBase::Nonogram::NonogramThemeLevel level) const { return GetStarCount(static_cast<int>(level)); }
    bool IsCompleted(GameBase::Nonogram::NonogramThemeLevel level) const { return IsCompleted(static_cast<int>(level)); }
    bool IsNotCompleted(GameBase::Nonogram::NonogramThemeLevel level) const {
        return IsNotCompleted(static_cast<int>(level));
    }
    void SetStarCount(GameBase::Nonogram::NonogramThemeLevel level, int stars) {
        SetStarCount(static_cast<int>(level), stars);
    }

    // One digit per level, level 1 first.
    std::string ToString() const;

    bool operator==(const NonogramThemeResult&) const = default;

private:
    static unsigned Shift(int themeLevel) { return static_cast<unsigned>(2 * (themeLevel - 1)); }
    void CheckLevel(int themeLevel) const;

    std::uint32_t _data;
    GameBase::Nonogram::NonogramDifficulty _difficulty;
    int _levelCount;
};

}  // namespace GameModels
