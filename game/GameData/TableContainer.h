#pragma once
// The game's fixed data: the ten tables loaded together from the addressable asset
// "TableContainer".
#include "GameData/AchievementTable.h"
#include "GameData/CatColorSchemeTable.h"
#include "GameData/ChoreTable.h"
#include "GameData/InteriorBatchTable.h"
#include "GameData/InteriorTable.h"
#include "GameData/MissionTable.h"
#include "GameData/SkinTables.h"
#include "GameData/TowerFloorTable.h"

namespace GameData {

class TableContainer {
public:
    TowerFloorTable TowerFloor;
    CatColorSchemeTable CatColorScheme;
    InteriorTable Interior;
    MissionTable Mission;
    MissionOrderTable MissionOrder;
    InteriorBatchTable MissionRequirement;
    ChoreTable Chore;
    TowerSkinTable TowerSkin;
    NonogramSkinTable NonogramSkin;
    AchievementTable Achievement;
};

}  // namespace GameData
