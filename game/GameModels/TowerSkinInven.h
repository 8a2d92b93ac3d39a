#pragma once
// The tower skins the player owns. Sunset is the premium skin; every record owns it.
#include <cstdint>

#include "Core/DebugLogger.h"
#include "GameBase/TowerSkinKey.h"
#include "GameModels/SkinInven.h"

namespace GameModels {

class TowerSkinInven : public SkinInven<GameBase::TowerSkinKey> {
public:
    static inline const Core::DebugLogger Logger{"TowerSkinInven"};

    using SkinInven::SkinInven;
    // Day and Sunset.
    static TowerSkinInven CreateInitialState();

    void Own(GameBase::TowerSkinKey key);
};

class TowerSkinInvenUtils {
public:
    static bool HasPremiumSkin(const TowerSkinInven& inven) { return inven.Has(GameBase::TowerSkinKey::Sunset); }
    static bool NotHasPremiumSkin(const TowerSkinInven& inven) { return !HasPremiumSkin(inven); }
};

}  // namespace GameModels
