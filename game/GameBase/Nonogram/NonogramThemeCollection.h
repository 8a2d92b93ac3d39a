#pragma once
// The fixed catalogue of nonogram themes: 65 Normal themes of 12 levels and 66 Hard
// themes of 8 (1308 levels), their play orders and names.
#include <span>
#include <string>

#include "GameBase/Nonogram/NonogramDifficulty.h"
#include "GameBase/Nonogram/NonogramThemeKey.h"

namespace GameBase::Nonogram {

class NonogramThemeCollection {
public:
    static constexpr int NormalThemeCount = 65;
    static constexpr int HardThemeCount = 66;
    static constexpr int TotalThemeCount = 131;
    static constexpr int LastNormalThemeIndex = 64;
    static constexpr int LastHardThemeIndex = 65;
    static constexpr int NormalLevelCount = 780;
    static constexpr int HardLevelCount = 528;
    static constexpr int TotalLevelCount = 1308;
    static constexpr int LastNormalLevelIndex = 779;
    static constexpr int LastHardLevelIndex = 527;
    static constexpr int TotalStarCount = 3924;
    static constexpr NonogramThemeKey LastNormalThemeKey{131};
    static constexpr NonogramThemeKey LastHardThemeKey{132};
    // Theme keys run from 0 to this (0 and 20 name no theme).
    static constexpr int MaxThemeKey = 132;
    // The theme index of a key that names no theme.
    static constexpr NonogramThemeIndex NoThemeIndex{255};

    static constexpr int ThemeCount(NonogramDifficulty d) {
        return NonogramDifficultyUtils::IsNormal(d) ? NormalThemeCount : HardThemeCount;
    }
    static constexpr NonogramThemeIndex LastThemeIndex(NonogramDifficulty d) {
        return static_cast<NonogramThemeIndex>(NonogramDifficultyUtils::IsNormal(d) ? LastNormalThemeIndex
                                                                                    : LastHardThemeIndex);
    }
    static constexpr NonogramThemeKey LastThemeKey(NonogramDifficulty d) {
        return NonogramDifficultyUtils::IsNormal(d) ? LastNormalThemeKey : LastHardThemeKey;
    }
    static constexpr int LevelCount(NonogramDifficulty d) {
        return NonogramDifficultyUtils::IsNormal(d) ? NormalLevelCount : HardLevelCount;
    }
    static constexpr NonogramLevelIndex LastLevelIndex(NonogramDifficulty d) {
        return static_cast<NonogramLevelIndex>(NonogramDifficultyUtils::IsNormal(d) ? LastNormalLevelIndex
                                                                                    : LastHardLevelIndex);
    }

    // The key at that position of the difficulty's play order; a position beyond the
    // table throws IndexOutOfRange.
    static NonogramThemeKey ToKey(NonogramThemeIndex index, NonogramDifficulty d);
    // The position of the key in its own difficulty's play order; 255 for 0 and 20; a
    // key above 132 throws IndexOutOfRange.
    static NonogramThemeIndex ToIndex(NonogramThemeKey key);

    // The play-order tables themselves.
    static std::span<const NonogramThemeKey> NormalArr();
    static std::span<const NonogramThemeKey> HardArr();
    static std::span<const NonogramThemeKey> GetList(NonogramDifficulty d);

    // The theme's name; the empty text for 0 and 20; "Unknown:" + key for 133 or more.
    static std::string ToStringFast(NonogramThemeKey key);
    // True exactly for the 66 Hard themes.
    static constexpr bool IsHard(NonogramThemeKey key) {
        const int k = static_cast<int>(key);
        return (k >= 52 && k <= 59) || (k >= 66 && k <= 89) || (k >= 93 && k <= 120) || k == 122 || k == 123 ||
               k == 125 || k == 126 || k == 128 || k == 132;
    }
};

}  // namespace GameBase::Nonogram
