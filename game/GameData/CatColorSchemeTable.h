#pragma once
// The colours of each cat's floor: the wall of its room and its ribbon.
#include <cstdint>
#include <vector>

#include "GameBase/CatType.h"
#include "engine/Core/Math.h"
#include "GameData/RowIndex.h"

namespace GameData {

enum class CatColorKey : std::int32_t {
    Unused_0 = 0,
    Unused_1 = 1,
    Unused_2 = 2,
    InteriorWall = 3,
    RibbonFront = 4,
    RibbonBack = 5,
    RibbonShadow = 6,
};

class CatColorScheme {
public:
    Engine::Color InteriorWall{1, 1, 1, 1};
    Engine::Color RibbonFront{1, 1, 1, 1};
    Engine::Color RibbonBack{1, 1, 1, 1};
    Engine::Color RibbonShadow{1, 1, 1, 1};

    // Throws ArgumentOutOfRangeException("key") for the unused keys 0 to 2 and any other value.
    const Engine::Color& operator[](CatColorKey key) const;
};

class CatColorSchemeTable {
public:
    // Indexed by cat number.
    std::vector<CatColorScheme> _data;

    const CatColorScheme& operator[](GameBase::CatType cat) const { return RowAt(_data, static_cast<std::int64_t>(cat), "catType"); }
};

}  // namespace GameData
