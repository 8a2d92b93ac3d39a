#pragma once
// The tower skins and the board skins on sale in the skin selector.
#include <cstdint>
#include <vector>

#include "GameBase/Gold.h"
#include "GameBase/NonogramSkinKey.h"
#include "GameBase/TowerSkinKey.h"
#include "GameData/RowIndex.h"

namespace GameData {

class TowerSkinInfo {
public:
    GameBase::TowerSkinKey Key = GameBase::TowerSkinKey::Day;
    std::uint8_t UnlockCatCount = 0;  // available once the player owns this many cats
    std::uint16_t _price = 0;

    TowerSkinInfo() = default;
    TowerSkinInfo(GameBase::TowerSkinKey key, std::uint8_t unlockCatCount, std::uint16_t price)
        : Key(key), UnlockCatCount(unlockCatCount), _price(price) {}
    GameBase::Gold Price() const { return GameBase::Gold(_price); }
};

class TowerSkinTable {
public:
    std::vector<TowerSkinInfo> Data;  // any order

    // Throws Core::KeyNotFoundException with the key's name when no row has the key.
    const TowerSkinInfo& operator[](GameBase::TowerSkinKey key) const;
    int Count() const { return static_cast<int>(Data.size()); }
};

class NonogramSkinInfo {
public:
    GameBase::NonogramSkinKey Key = GameBase::NonogramSkinKey::SkyDay;
    std::uint8_t UnlockCatCount = 0;
    std::uint8_t _price = 0;

    NonogramSkinInfo() = default;
    NonogramSkinInfo(GameBase::NonogramSkinKey key, std::uint8_t unlockCatCount, std::uint8_t price)
        : Key(key), UnlockCatCount(unlockCatCount), _price(price) {}
    GameBase::Gold Price() const { return GameBase::Gold(_price); }
};

class NonogramSkinTable {
public:
    std::vector<NonogramSkinInfo> Data;  // indexed by the key's number

    const NonogramSkinInfo& operator[](GameBase::NonogramSkinKey key) const { return RowAt(Data, static_cast<std::int64_t>(key), "key"); }
    int Count() const { return static_cast<int>(Data.size()); }
};

}  // namespace GameData
