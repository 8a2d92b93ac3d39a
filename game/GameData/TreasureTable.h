#pragma once
// The treasures of the treasure cards: three picture puzzles per cat.
#include <string>
#include <vector>

#include "GameBase/CatType.h"
#include "GameBase/TreasureKey.h"
#include "engine/Core/Math.h"

namespace GameData {

class TreasureInfo {
public:
    GameBase::TreasureKey TreasureKey;
    std::string Name;
    std::string FlavorText = "보물이라네~";
    Engine::Color BackgroundColor{0.5f, 0.5f, 0.5f, 1.0f};
    std::string PuzzleTextureRef;  // address of the puzzle's picture
};

class TreasureTable {
public:
    std::vector<TreasureInfo> _data;

    // Throws Core::InvalidOperationException when no row has the key.
    const TreasureInfo& operator[](const GameBase::TreasureKey& key) const;
    // The rows owned by that cat, in list order.
    std::vector<const TreasureInfo*> operator[](GameBase::CatType cat) const;

    auto begin() const { return _data.begin(); }
    auto end() const { return _data.end(); }
};

}  // namespace GameData
