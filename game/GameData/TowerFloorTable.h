#pragma once
// The floors of the tower: which cat lives on which floor, in the order the cats
// arrive, when each becomes available in normal play and what its move-in costs.
#include <array>
#include <cstdint>
#include <optional>
#include <vector>

#include "GameBase/CatType.h"
#include "GameBase/Gold.h"
#include "GameBase/MissionKey.h"
#include "GameData/RowIndex.h"

namespace GameData {

struct TowerFloorInfo {
    GameBase::CatType CatType = GameBase::CatType::Normal;
    GameBase::TowerLevel UnlockTowerLevelOnNormalPlay{};
    std::int32_t _price = 0;

    // None when the move-in is free.
    std::optional<GameBase::Gold> Price() const {
        if (_price == 0) return std::nullopt;
        return GameBase::Gold(_price);
    }
    bool TryGetPrice(GameBase::Gold& price) const {
        price = GameBase::Gold(_price);
        return _price != 0;
    }
};

class TowerFloorTable {
public:
    // Rows in arrival order.
    std::vector<TowerFloorInfo> Data;
    // Row position of each cat, indexed by cat number.
    std::vector<std::int32_t> _catTypeToInfoMap;

    const TowerFloorInfo& InfoOf(GameBase::CatType cat) const {
        return RowAt(Data, RowAt(_catTypeToInfoMap, static_cast<std::int64_t>(cat), "catType"), "catType");
    }
    GameBase::TowerLevel GetCatUnlockingTowerLevelOnNormalPlay(GameBase::CatType cat) const {
        return InfoOf(cat).UnlockTowerLevelOnNormalPlay;
    }
    bool TryGetCatUnlockingPrice(GameBase::CatType cat, GameBase::Gold& price) const {
        return InfoOf(cat).TryGetPrice(price);
    }
};

}  // namespace GameData
