/*
 * Holds fixed colours and a cell icon for each card theme and returns them by key. The key's
 * number is used directly as the array position and the stored Key is not compared, so the rows
 * have to stand in the order of the enum's values.
 */
#include "GameFeature.Achievement/AchievementCardThemeTable.h"

#include "Core/Exceptions.h"
#include "GameUIBase/UiKit.h"

namespace GameFeature::Achievement {

using GameBase::AchievementCardThemeKey;
using GameUIBase::Palette;

// The two green themes share all their colours and differ only in the icon.
AchievementCardThemeTable::AchievementCardThemeTable()
    : _themes{{
          {AchievementCardThemeKey::Pink, Palette::Hex(0x9A4E5A), Palette::Rose(), Palette::Hex(0xFBE1E3),
           Palette::Hex(0xF6C3C8), "icon_star_full"},
          {AchievementCardThemeKey::Yellow, Palette::Hex(0x8A6A1E), Palette::Gold(), Palette::Hex(0xFDF0CC),
           Palette::Hex(0xF8DE95), "icon_gold"},
          {AchievementCardThemeKey::Green, Palette::Hex(0x4E6E48), Palette::Sage(), Palette::Hex(0xE4F0DF),
           Palette::Hex(0xC7DDBF), "icon_tower"},
          {AchievementCardThemeKey::Green_NonogramSkin, Palette::Hex(0x4E6E48), Palette::Sage(), Palette::Hex(0xE4F0DF),
           Palette::Hex(0xC7DDBF), "icon_skin"},
      }} {}

const AchievementCardTheme& AchievementCardThemeTable::operator[](AchievementCardThemeKey key) const {
    // The unsigned cast would turn a negative key into a very large index, so one comparison
    // rejects both ends.
    const auto index = static_cast<size_t>(key);
    if (index >= _themes.size()) throw Core::ArgumentOutOfRangeException("key", static_cast<int>(index));
    return _themes[index];
}

}  // namespace GameFeature::Achievement
