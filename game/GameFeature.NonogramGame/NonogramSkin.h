#pragma once
// A board skin: its key, the background behind the level screen and its chipset.
// Until drawn skins land, every skin is made in code from the house palette: one
// accent colour per skin over the shared cream board.
#include <memory>

#include "GameBase/NonogramSkinKey.h"
#include "GameFeature.NonogramGame/ColorChip.h"
#include "engine/Core/Math.h"

namespace GameFeature::NonogramGame {

struct NonogramSkin {
    GameBase::NonogramSkinKey Key = GameBase::NonogramSkinKey::SkyDay;
    // The background's colours, top and bottom of its vertical gradient.
    Engine::Color BgTop, BgBottom;
    ::GameFeature::NonogramGame::ColorChipset ColorChipset;
};

class NonogramSkinCatalog {
public:
    // The skin of the key (made once and kept).
    static std::shared_ptr<const NonogramSkin> Get(GameBase::NonogramSkinKey key);
};

}  // namespace GameFeature::NonogramGame
