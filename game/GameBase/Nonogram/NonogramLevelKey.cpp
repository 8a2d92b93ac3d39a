/*
 * Keeps the theme index range check and the key's text form out of the header.
 */
#include "GameBase/Nonogram/NonogramLevelKey.h"

#include "GameBase/IndexCheck.h"
#include "GameBase/Nonogram/NonogramThemeCollection.h"

namespace GameBase::Nonogram {

int NonogramThemeIndexUtils::ToArrayIndex(NonogramThemeIndex i) {
    // The larger of the two theme counts is the bound, because an index does not carry its
    // difficulty.
    return CheckedIndex(static_cast<int>(i), NonogramThemeCollection::HardThemeCount);
}

std::string NonogramLevelKey::ToString() const {
    return NonogramDifficultyUtils::ToStringFast(Difficulty) + ":" + std::to_string(static_cast<int>(LevelIndex));
}

}  // namespace GameBase::Nonogram
