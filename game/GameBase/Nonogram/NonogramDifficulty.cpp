/*
 * Maps a difficulty to its name; a value other than Normal reads "Hard". The strings are static,
 * so the returned reference stays valid.
 */
#include "GameBase/Nonogram/NonogramDifficulty.h"

namespace GameBase::Nonogram {

const std::string& NonogramDifficultyUtils::ToStringFast(NonogramDifficulty d) {
    static const std::string normal = "Normal", hard = "Hard";
    return IsNormal(d) ? normal : hard;
}

}  // namespace GameBase::Nonogram
