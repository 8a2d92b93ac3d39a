#pragma once
// Builds the level data a level is played with, from its key and the player's
// easy-mode state: the smaller easy picture while easy mode is on for a Normal level
// that has one, then extra pre-crossed cells that make early levels easier. Which
// cells are crossed is drawn from a generator seeded with 0, so a level always gets
// the same extra cells for the same count. No 5 x 5 board gets extra cells.
#include <optional>
#include <vector>

#include "GameBase/Nonogram/Coord.h"
#include "GameBase/Nonogram/LevelData.h"
#include "GameBase/Nonogram/NonogramLevelKey.h"

namespace GameFeature::NonogramGame {

class NonogramLevelDataFactory {
public:
    using SwitchOffLevel = std::optional<GameBase::Nonogram::NonogramLevelIndex>;

    // The level data to play (loads the picture and hint file from the resources).
    static GameBase::Nonogram::LevelData Create(GameBase::Nonogram::NonogramLevelKey levelKey, SwitchOffLevel switchOffLevel);
    // The level data of a loaded picture with the extra cells its key asks for.
    static GameBase::Nonogram::LevelData AddExtraHints(GameBase::Nonogram::LevelData levelData,
                                                       GameBase::Nonogram::NonogramLevelKey levelKey,
                                                       SwitchOffLevel switchOffLevel);
    // The requested number of extra pre-crossed cells.
    static int CalculateExtraHintCount(GameBase::Nonogram::NonogramLevelKey levelKey, SwitchOffLevel switchOffLevel);
    // The extra cells, in drawing order: at most 40 % of the empty cells that are not
    // already hints.
    static std::vector<GameBase::Nonogram::Coord> CreateExtraHints(const GameBase::Nonogram::LevelData& levelData, int count);
};

}  // namespace GameFeature::NonogramGame
