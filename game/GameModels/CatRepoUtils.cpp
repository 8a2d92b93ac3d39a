/*
 * Picks the next cat to offer by walking the floor table in row order and taking the first cat not
 * yet owned. If the cats of rows 1 and 3 are owned, row 2 is offered.
 */
#include "GameModels/CatRepoUtils.h"

#include "Core/Exceptions.h"

namespace GameModels {

bool CatRepoUtils::TryGetNextCatToUnlock(const CatRepo& repo, const GameData::TowerFloorTable& table,
                                         GameBase::CatType& nextCatType, GameBase::TowerLevel& unlockLevelOnNormalPlay,
                                         std::optional<GameBase::Gold>& price) {
    if (repo.Count() >= static_cast<int>(table.Data.size())) {
        nextCatType = GameBase::CatType::Normal;
        unlockLevelOnNormalPlay = GameBase::TowerLevel{};
        price = std::nullopt;
        return false;
    }
    for (const GameData::TowerFloorInfo& row : table.Data) {
        if (repo.Has(row.CatType)) continue;
        nextCatType = row.CatType;
        unlockLevelOnNormalPlay = row.UnlockTowerLevelOnNormalPlay;
        price = row.Price();
        return true;
    }
    // Reached when fewer cats are owned than there are rows yet no row has a new cat, as when two
    // rows name the same cat.
    throw Core::InvalidOperationException("모든 고양이를 가지지 않았으나 언락할 고양이가 없습니다.");
}

}  // namespace GameModels
