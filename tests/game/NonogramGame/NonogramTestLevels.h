#pragma once
// Small levels drawn as text for the puzzle's tests: one string per row, the top row
// first as it is seen; '#' a cell to fill, anything else empty.
#include <string>
#include <vector>

#include "GameBase/Nonogram/LevelData.h"
#include "GameFeature.NonogramGame/BoardModel.h"
#include "engine/Core/Math.h"

namespace NonogramTest {

inline GameBase::Nonogram::LevelData Level(const std::vector<std::string>& rowsTopFirst,
                                           std::vector<GameBase::Nonogram::Coord> hints = {}) {
    std::vector<Engine::Color32> colors;
    for (auto it = rowsTopFirst.rbegin(); it != rowsTopFirst.rend(); ++it)
        for (char ch : *it) colors.push_back(ch == '#' ? Engine::Color32(200, 80, 90, 255) : Engine::Color32(0, 0, 0, 0));
    return GameBase::Nonogram::LevelData(std::move(colors), std::move(hints));
}

// The board as text, top row first: '#' filled, 'x' crossed, '.' blank.
inline std::vector<std::string> Draw(const GameFeature::NonogramGame::BoardModel& board) {
    std::vector<std::string> rows;
    for (int y = board.BoardSize - 1; y >= 0; --y) {
        std::string row;
        for (int x = 0; x < board.BoardSize; ++x) {
            auto s = board(x, y);
            row += s == GameBase::Nonogram::FillState::Positive ? '#' : s == GameBase::Nonogram::FillState::Negative ? 'x' : '.';
        }
        rows.push_back(row);
    }
    return rows;
}

}  // namespace NonogramTest
