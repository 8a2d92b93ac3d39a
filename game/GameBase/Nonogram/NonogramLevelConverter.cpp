#include "GameBase/Nonogram/NonogramLevelConverter.h"

#include "GameBase/IndexCheck.h"
#include "GameBase/Nonogram/NonogramThemeCollection.h"

namespace GameBase::Nonogram {

NonogramThemeLevelKey NonogramLevelConverter::ToThemeLevelKey(NonogramLevelKey key) {
    const auto [d, n] = key.Deconstruct();
    return {NonogramThemeCollection::ToKey(NonogramLevelIndexUtils::GetThemeIndex(n, d), d),
            NonogramLevelIndexUtils::GetThemeLevel(n, d)};
}

NonogramLevelKey NonogramLevelConverter::ToLevelKey(NonogramThemeLevelKey key) {
    const NonogramDifficulty d = NonogramThemeKeyUtils::Difficulty(key.Theme);
    const int p = NonogramDifficultyUtils::LevelPerTheme(d);
    // A key that names no theme has theme index 255; the level index made from it
    // would address results and snapshots, so debug builds stop here.
    const int themeIndex = CheckedIndex(static_cast<int>(NonogramThemeCollection::ToIndex(key.Theme)),
                                        NonogramThemeCollection::ThemeCount(d));
    const int index = p * themeIndex + static_cast<int>(key.Level) - 1;
    return {d, static_cast<NonogramLevelIndex>(static_cast<std::uint16_t>(index))};
}

}  // namespace GameBase::Nonogram
