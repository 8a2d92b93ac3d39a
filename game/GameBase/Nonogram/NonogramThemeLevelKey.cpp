#include "GameBase/Nonogram/NonogramThemeLevelKey.h"

#include "GameBase/IndexCheck.h"

namespace GameBase::Nonogram {

namespace {
std::string TwoDigits(int v) {
    return {static_cast<char>('0' + (v / 10) % 10), static_cast<char>('0' + v % 10)};
}
}  // namespace

int NonogramThemeKeyUtils::ToArrayIndex(NonogramThemeKey key) {
    return CheckedIndex(static_cast<int>(key) - 1, NonogramThemeCollection::MaxThemeKey);
}

std::string NonogramThemeKeyUtils::ToThreeDigits(NonogramThemeKey key) {
    const int v = static_cast<int>(key);
    return {static_cast<char>('0' + (v / 100) % 10), static_cast<char>('0' + (v / 10) % 10),
            static_cast<char>('0' + v % 10)};
}

std::string NonogramThemeLevelUtils::ToTwoDigits(NonogramThemeLevel level) { return TwoDigits(static_cast<int>(level)); }

std::string NonogramThemeLevelKey::GetNormalLevelTextureName() const {
    return NonogramThemeCollection::ToStringFast(Theme) + "_" + NonogramThemeLevelUtils::ToTwoDigits(Level);
}

std::string NonogramThemeLevelKey::GetEasyLevelTextureName() const { return GetNormalLevelTextureName() + "_Easy"; }

std::string NonogramThemeLevelKey::ToString() const {
    return NonogramThemeCollection::ToStringFast(Theme) + ":" + NonogramThemeLevelUtils::ToTwoDigits(Level);
}

}  // namespace GameBase::Nonogram
