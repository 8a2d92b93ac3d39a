#pragma once
// The player's board of one level: BoardSize x BoardSize cells, each blank, filled
// (Positive) or crossed (Negative), cell (x, y) at index x + y * BoardSize with y
// growing upwards. A copy shares the cell array, so every copy sees every change; the
// level's one array lives in its GameModel.
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "GameBase/Nonogram/Coord.h"
#include "GameBase/Nonogram/FillState.h"
#include "GameBase/Nonogram/Lane.h"
#include "GameBase/Nonogram/LaneSpan.h"
#include "GameBase/Nonogram/LevelData.h"

namespace GameModels {
struct GameSnapshot;
}

namespace GameFeature::NonogramGame {

class BoardModel {
public:
    using Coord = GameBase::Nonogram::Coord;
    using FillState = GameBase::Nonogram::FillState;

    std::int32_t BoardSize = 0;

    // An empty 0 x 0 board.
    BoardModel() : _cells(std::make_shared<std::vector<FillState>>()) {}
    // The fresh board of a level: every cell blank, then the level's hint cells
    // crossed in list order, then every lane without a solution cell crossed whole.
    explicit BoardModel(const GameBase::Nonogram::LevelData& levelData);
    // The board kept in a snapshot: the size from its length (an unknown length
    // throws), cell i the snapshot's cell i.
    explicit BoardModel(const GameModels::GameSnapshot& snapshot);

    // Sets one cell, no checks (the cell must be on the board).
    void Fill(Coord coord, FillState state) { (*_cells)[static_cast<std::size_t>(ToIndex(coord))] = state; }
    // Sets every cell of the lane.
    void Fill(GameBase::Nonogram::Lane lane, FillState state);

    constexpr int ToIndex(int x, int y) const { return x + y * BoardSize; }
    constexpr int ToIndex(Coord c) const { return c.X + c.Y * BoardSize; }
    FillState operator[](Coord c) const { return (*_cells)[static_cast<std::size_t>(ToIndex(c))]; }
    FillState operator()(int x, int y) const { return (*_cells)[static_cast<std::size_t>(ToIndex(x, y))]; }

    // The cell array itself (shared, not a copy).
    std::vector<FillState>& GetCells() const { return *_cells; }

private:
    std::shared_ptr<std::vector<FillState>> _cells;
};

class BoardModelExtension {
public:
    using Coord = GameBase::Nonogram::Coord;
    // Not blank: filled or crossed.
    static bool IsFilled(const BoardModel& b, Coord c) { return b[c] != GameBase::Nonogram::FillState::Blank; }
    static bool IsBlank(const BoardModel& b, Coord c) { return b[c] == GameBase::Nonogram::FillState::Blank; }
    static bool IsPositive(const BoardModel& b, Coord c) { return b[c] == GameBase::Nonogram::FillState::Positive; }
    static bool IsNegative(const BoardModel& b, Coord c) { return b[c] == GameBase::Nonogram::FillState::Negative; }
    // Every cell of the lane at positions Begin to End - 1 is filled (true when empty).
    static bool IsPositive(const BoardModel& b, GameBase::Nonogram::Lane lane, GameBase::Nonogram::LaneSpan span);
    // Every listed cell is filled (true for none); stops at the first that is not.
    static bool IsAllPositive(const BoardModel& b, std::span<const Coord> coords);
    // For every cell of the lane, (filled) equals (the solution fills it).
    static bool IsLaneCompleted(const BoardModel& b, const GameBase::Nonogram::LevelData& levelData,
                                GameBase::Nonogram::Lane lane);
};

// The win test: no cell that the solution fills is still blank.
class CompletedLaneAnalyzer {
public:
    static bool IsComplete(const BoardModel& board, const GameBase::Nonogram::LevelData& levelData);
};

}  // namespace GameFeature::NonogramGame
