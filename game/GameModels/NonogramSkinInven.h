#pragma once
// The puzzle-board skins the player owns. Premium is the premium skin; every record
// owns it.
#include <cstdint>

#include "Core/DebugLogger.h"
#include "GameBase/NonogramSkinKey.h"
#include "GameModels/SkinInven.h"

namespace GameModels {

class NonogramSkinInven : public SkinInven<GameBase::NonogramSkinKey> {
public:
    static inline const Core::DebugLogger Logger{"NonogramSkinInven"};

    using SkinInven::SkinInven;
    // SkyDay and Premium.
    static NonogramSkinInven CreateInitialState();

    void Own(GameBase::NonogramSkinKey key);
};

class NonogramSkinInvenUtils {
public:
    static bool HasPremiumSkin(const NonogramSkinInven& inven) { return inven.Has(GameBase::NonogramSkinKey::Premium); }
    static bool NotHasPremiumSkin(const NonogramSkinInven& inven) { return !HasPremiumSkin(inven); }
};

}  // namespace GameModels
