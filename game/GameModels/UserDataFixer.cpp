#include "GameModels/UserDataFixer.h"

#include "GameBase/NonogramSkinKey.h"
#include "GameBase/TowerSkinKey.h"
#include "GameData/Tables.h"
#include "GameModels/UserData.h"

namespace GameModels {

using GameBase::AchievementStage;
using GameBase::Nonogram::NonogramLevelIndex;

void UserDataFixer::Fix(UserData& userData) { Fix(userData, GameData::Tables::Achievement()); }

void UserDataFixer::Fix(UserData& userData, const GameData::AchievementTable& achievements) {
    NonogramLevelIndex fixed{};
    if (FixPlayLevel(*userData.NonogramNormalModeResultRepo, userData.NonogramProgress->NormalLevel, fixed))
        userData.NonogramProgress->NormalLevel = fixed;
    if (FixPlayLevel(*userData.NonogramHardModeResultRepo, userData.NonogramProgress->HardLevel, fixed))
        userData.NonogramProgress->HardLevel = fixed;

    // A three-stage achievement goes from stage 2 straight to all completed, so stages
    // 3 and 4 cannot stand for it. Keys without a model read as stage 0 and stay absent.
    for (const auto& row : achievements) {
        if (!row.Is3()) continue;
        const AchievementStage stage = userData.AchievementRepo->GetStage(row.Key);
        if (stage == AchievementStage::Stage3 || stage == AchievementStage::Stage4)
            (*userData.AchievementRepo)[row.Key].CurrentStage = AchievementStage::AllCompleted;
    }

    if (userData.TowerSkinInven->NotHas(GameBase::TowerSkinKey::Sunset))
        userData.TowerSkinInven->Own(GameBase::TowerSkinKey::Sunset);
    if (userData.NonogramSkinInven->NotHas(GameBase::NonogramSkinKey::Premium))
        userData.NonogramSkinInven->Own(GameBase::NonogramSkinKey::Premium);
}

bool UserDataFixer::FixPlayLevel(const NonogramResultRepo& resultRepo, NonogramLevelIndex playLevelIndex,
                                 NonogramLevelIndex& fixedLevelIndex) {
    fixedLevelIndex = NonogramLevelIndex{};
    if (!resultRepo.IsCompleted(playLevelIndex)) return false;
    // IsCompleted is false past the difficulty's last level, so the scan ends there at
    // the latest.
    auto next = static_cast<std::uint32_t>(playLevelIndex) + 1;
    while (resultRepo.IsCompleted(static_cast<NonogramLevelIndex>(next))) ++next;
    fixedLevelIndex = static_cast<NonogramLevelIndex>(next);
    return true;
}

}  // namespace GameModels
