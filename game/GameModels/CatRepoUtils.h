#pragma once
// Floor questions over the owned cats, and the next cat to move in.
#include <optional>

#include "GameBase/CatType.h"
#include "GameBase/Gold.h"
#include "GameBase/MissionKey.h"
#include "GameData/TowerFloorTable.h"
#include "GameModels/CatRepo.h"

namespace GameModels {

class CatRepoUtils {
public:
    static int GetFloor(const CatRepo& repo, GameBase::CatType cat) { return repo.IndexOf(cat); }
    static bool IsOnBaseFloor(const CatRepo& repo, GameBase::CatType cat) { return repo.IndexOf(cat) == 0; }
    static bool IsOnTopFloor(const CatRepo& repo, GameBase::CatType cat) { return repo.IndexOf(cat) + 1 == repo.Count(); }
    // The cat one floor up or down; asking past the top or the base floor throws
    // ArgumentOutOfRange.
    static CatModel& FloorUp(CatRepo& repo, GameBase::CatType cat) { return repo[repo.IndexOf(cat) + 1]; }
    static CatModel& FloorDown(CatRepo& repo, GameBase::CatType cat) { return repo[repo.IndexOf(cat) - 1]; }

    // The first floor-table row whose cat is not owned: its cat, its unlock level in
    // normal play and its price (none when free). False with zeros when every floor
    // is taken; throws "모든 고양이를 가지지 않았으나 언락할 고양이가 없습니다." when
    // some floor is free but every row's cat is owned.
    static bool TryGetNextCatToUnlock(const CatRepo& repo, const GameData::TowerFloorTable& table,
                                      GameBase::CatType& nextCatType, GameBase::TowerLevel& unlockLevelOnNormalPlay,
                                      std::optional<GameBase::Gold>& price);
};

}  // namespace GameModels
