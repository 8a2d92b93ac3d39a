#pragma once
// The two difficulties of the catalogue. Operations that need the number of levels
// per theme count any non-zero difficulty as Hard.
#include <cstdint>
#include <string>

#include "GameBase/ConfigConstants.h"
#include "GameBase/Pencil.h"

namespace GameBase::Nonogram {

enum class NonogramDifficulty : std::uint8_t {
    Normal = 0,
    Hard = 1,
};

class NonogramDifficultyUtils {
public:
    static const std::string& ToStringFast(NonogramDifficulty d);  // "Normal" or "Hard"
    static constexpr bool IsNormal(NonogramDifficulty d) { return d == NonogramDifficulty::Normal; }
    static constexpr bool IsHard(NonogramDifficulty d) { return d == NonogramDifficulty::Hard; }
    static constexpr NonogramDifficulty Other(NonogramDifficulty d) {
        return IsNormal(d) ? NonogramDifficulty::Hard : NonogramDifficulty::Normal;
    }
    static constexpr int LevelPerTheme(NonogramDifficulty d) {
        return IsNormal(d) ? ConfigConstants::Nonogram_LevelPerTheme_Normal : ConfigConstants::Nonogram_LevelPerTheme_Hard;
    }
    static constexpr int LastThemeLevel(NonogramDifficulty d) { return LevelPerTheme(d); }
    // The pencils that starting a level not yet completed costs. (The start flow charges
    // one pencil instead for Hard level 0 until it is completed.)
    static constexpr Pencil UnlockCost(NonogramDifficulty d) { return IsNormal(d) ? Pencil::One : Pencil::Two; }
};

}  // namespace GameBase::Nonogram
