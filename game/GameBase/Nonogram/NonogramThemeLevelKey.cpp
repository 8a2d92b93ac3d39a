/*
 * Builds the text forms of theme and level numbers. Picture names and ToString share the theme
 * name and two-digit level, and differ in the separator.
 */
#include "GameBase/Nonogram/NonogramThemeLevelKey.h"

#include "Core/SmallNumberUtils.h"
#include "GameBase/IndexCheck.h"

namespace GameBase::Nonogram {

int NonogramThemeKeyUtils::ToArrayIndex(NonogramThemeKey key) {
    // Shifts keys 1 to 132 onto slots 0 to 131. Key 20 still has its slot, 19, though it names no
    // theme.
    return CheckedIndex(static_cast<int>(key) - 1, NonogramThemeCollection::MaxThemeKey);
}

std::string NonogramThemeKeyUtils::ToThreeDigits(NonogramThemeKey key) {
    return Core::SmallNumberUtils::ToThreeDigits(static_cast<int>(key));
}

std::string NonogramThemeLevelUtils::ToTwoDigits(NonogramThemeLevel level) {
    return Core::SmallNumberUtils::ToTwoDigits(static_cast<int>(level));
}

// Hard themes bring their suffix along: key 54, level 3 gives "Fitness_Hard_03".
std::string NonogramThemeLevelKey::GetNormalLevelTextureName() const {
    return NonogramThemeCollection::ToStringFast(Theme) + "_" + NonogramThemeLevelUtils::ToTwoDigits(Level);
}

std::string NonogramThemeLevelKey::GetEasyLevelTextureName() const { return GetNormalLevelTextureName() + "_Easy"; }

std::string NonogramThemeLevelKey::ToString() const {
    return NonogramThemeCollection::ToStringFast(Theme) + ":" + NonogramThemeLevelUtils::ToTwoDigits(Level);
}

}  // namespace GameBase::Nonogram
