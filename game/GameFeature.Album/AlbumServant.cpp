/*
 * Works out a cat's arrival level from the tables and the player's mission results, and marks the
 * shared save flag dirty.
 */
#include "GameFeature.Album/AlbumServant.h"

#include "GameBase/MissionKey.h"
#include "GameBase/SaveFlag.h"
#include "GameData/Tables.h"
#include "GameModels/UserData.h"

namespace GameFeature::Album {

GameBase::TowerLevel AlbumServant::ResolveCatUnlockTowerLevel(const GameModels::UserData& userData, GameBase::CatType cat) {
    const GameBase::TowerLevel level = GameData::Tables::TowerFloor().GetCatUnlockingTowerLevelOnNormalPlay(cat);
    // The table level holds for normal play; going through its mission lets this player's own
    // results decide the final level.
    const GameBase::MissionIndex index = GameBase::MissionIndexUtils::GetMissionIndexToCompleteToReachTowerLevelOnNormalPlay(level);
    return userData.MissionResult->GetEventualTowerLevelAfterCompleteMissionIndex(GameData::Tables::MissionOrder(), index);
}

void AlbumServant::MarkUserDataAsDirty() { _saveFlag->IsDirty = true; }

}  // namespace GameFeature::Album
