#pragma once
// The clue numbers of a lane: the lengths of the runs of filled solution cells, walked
// in lane order (a row from x = 0, a column from y = 0). A lane without a run has the
// single number 0.
#include <vector>

#include "GameBase/Nonogram/Lane.h"
#include "GameBase/Nonogram/LevelData.h"

namespace GameFeature::NonogramGame {

class ClueNumbers {
public:
    // The run lengths (empty for an empty lane).
    static std::vector<int> CreateClue(const GameBase::Nonogram::LevelData& levelData, GameBase::Nonogram::Lane lane);
    // The numbers a lane shows: the run lengths, or {0}.
    static std::vector<int> ForLane(const GameBase::Nonogram::LevelData& levelData, GameBase::Nonogram::Lane lane);
};

}  // namespace GameFeature::NonogramGame
