#pragma once
// Which HUD widgets a player has, read from the record alone.
namespace GameModels {
class UserData;
}

namespace GameFeature::TowerWidgets {

class HudRules {
public:
    // More than one cat, or the first cat owns at least one interior.
    static bool IsFirstStepsDone(const GameModels::UserData& userData);
    static bool IsTowerLevelUnlocked(const GameModels::UserData& userData);
    static bool IsInteriorShopUnlocked(const GameModels::UserData& userData);
    static bool IsAlbumUnlocked(const GameModels::UserData& userData);
    static bool IsAlbumBadgeOn(const GameModels::UserData& userData);
    static bool IsGalleryUnlocked(const GameModels::UserData& userData);
    static bool IsNonogramUnlocked(const GameModels::UserData& userData);
    // At most one cat, the first cat without interiors and the tutorial mission open:
    // the quest widget is there but invisible and untouchable.
    static bool IsQuestWidgetHidden(const GameModels::UserData& userData);
};

}  // namespace GameFeature::TowerWidgets
