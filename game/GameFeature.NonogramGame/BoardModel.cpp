/*
 * Builds the player's board from a level or a snapshot and answers questions about its cells by
 * comparing them with the level's solution. Writes go through the shared cell array, so they reach
 * copies of the model too. The lane tests stop at the first cell that decides the answer.
 */
#include "GameFeature.NonogramGame/BoardModel.h"

#include "GameModels/GameSnapshot.h"

namespace GameFeature::NonogramGame {

using GameBase::Nonogram::CellTypeUtils;
using GameBase::Nonogram::Coord;
using GameBase::Nonogram::FillState;
using GameBase::Nonogram::Lane;
using GameBase::Nonogram::LaneSpan;
using GameBase::Nonogram::LevelData;

// BoardSize must be set before the hints are tested and the lanes walked, as both depend on it.
// Hints off the board are skipped, because Fill checks nothing.
BoardModel::BoardModel(const LevelData& levelData)
    : BoardSize(levelData.Size),
      _cells(std::make_shared<std::vector<FillState>>(static_cast<std::size_t>(levelData.Size) * levelData.Size,
                                                      FillState::Blank)) {
    if (levelData.Hints)
        for (Coord c : *levelData.Hints)
            if (c.IsInSize(BoardSize)) Fill(c, FillState::Negative);
    for (Lane lane : levelData.EachEmptyLanes()) Fill(lane, FillState::Negative);
}

// Allocates a fresh array, so later moves do not write into the snapshot.
BoardModel::BoardModel(const GameModels::GameSnapshot& snapshot) : BoardSize(snapshot.CalculateBoardSize()) {
    const int n = BoardSize * BoardSize;
    _cells = std::make_shared<std::vector<FillState>>(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i) (*_cells)[static_cast<std::size_t>(i)] = snapshot[i];
}

void BoardModel::Fill(Lane lane, FillState state) {
    for (Coord c : lane.EachCoord(BoardSize)) Fill(c, state);
}

bool BoardModelExtension::IsPositive(const BoardModel& b, Lane lane, LaneSpan span) {
    for (Coord c : lane.EachCoord(span))
        if (!IsPositive(b, c)) return false;
    return true;
}

bool BoardModelExtension::IsAllPositive(const BoardModel& b, std::span<const Coord> coords) {
    for (Coord c : coords)
        if (!IsPositive(b, c)) return false;
    return true;
}

// Blank and crossed cells count alike as not filled, so a lane is complete before its empty cells
// are crossed, but one wrongly filled cell fails it.
bool BoardModelExtension::IsLaneCompleted(const BoardModel& b, const LevelData& levelData, Lane lane) {
    for (Coord c : lane.EachCoord(b.BoardSize))
        if (IsPositive(b, c) != CellTypeUtils::IsFill(levelData[c])) return false;
    return true;
}

// Unlike IsLaneCompleted, this looks only at cells the solution fills, and accepts any state but
// blank there.
bool CompletedLaneAnalyzer::IsComplete(const BoardModel& board, const LevelData& levelData) {
    const int n = board.BoardSize;
    for (int y = 0; y < n; ++y)
        for (int x = 0; x < n; ++x)
            if (CellTypeUtils::IsFill(levelData(x, y)) && board(x, y) == FillState::Blank) return false;
    return true;
}

}  // namespace GameFeature::NonogramGame
