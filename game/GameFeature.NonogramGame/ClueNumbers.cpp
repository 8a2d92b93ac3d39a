/*
 * Counts consecutive fill cells along a lane of the solution; ForLane adds the display rule for a
 * lane without runs on top of CreateClue.
 */
#include "GameFeature.NonogramGame/ClueNumbers.h"

namespace GameFeature::NonogramGame {

using namespace GameBase::Nonogram;

std::vector<int> ClueNumbers::CreateClue(const LevelData& levelData, Lane lane) {
    std::vector<int> numbers;
    int count = 0;
    for (Coord c : lane.EachCoord(levelData.Size)) {
        if (CellTypeUtils::IsFill(levelData[c])) {
            ++count;
        } else if (count != 0) {
            numbers.push_back(count);
            count = 0;
        }
    }
    // A run that reaches the end of the lane meets no closing cell, so it is stored here: fill,
    // fill, blank, fill gives 2, then 1.
    if (count != 0) numbers.push_back(count);
    return numbers;
}

std::vector<int> ClueNumbers::ForLane(const LevelData& levelData, Lane lane) {
    auto numbers = CreateClue(levelData, lane);
    if (numbers.empty()) numbers.push_back(0);
    return numbers;
}

}  // namespace GameFeature::NonogramGame
