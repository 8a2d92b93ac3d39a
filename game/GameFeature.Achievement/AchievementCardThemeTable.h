#pragma once
// The colour themes of the stamp cards and toasts, indexed by the theme key: Pink,
// Yellow, Green and Green_NonogramSkin. Sprites are names in the "UI" atlas.
#include <array>
#include <string>

#include "GameBase/AchievementKey.h"
#include "engine/Core/Math.h"

namespace GameFeature::Achievement {

struct AchievementCardTheme {
    GameBase::AchievementCardThemeKey Key{};
    Engine::Color ConditionDescColor;
    Engine::Color ProgressBarColor;
    Engine::Color CardColor;      // the card's tint
    Engine::Color CellColor;      // the stamp cells and the toast's icon background
    std::string CellIcon;         // the icon in each cell
};

class AchievementCardThemeTable {
public:
    AchievementCardThemeTable();
    // A key outside the four throws ArgumentOutOfRange ("key").
    const AchievementCardTheme& operator[](GameBase::AchievementCardThemeKey key) const;

private:
    std::array<AchievementCardTheme, 4> _themes;
};

}  // namespace GameFeature::Achievement
