#pragma once
// The saved state of an unfinished nonogram level, which is also the whole snapshot
// file: byte 0 the wrong-guess count, then two bits per cell (0 blank, 1 filled,
// 2 crossed out), four cells to a byte with the first cell in the highest bits. Cell i
// is column i mod n, row i / n. A board of n x n cells takes (n x n - 1) / 4 + 2 bytes,
// and only the lengths of the board sizes 5 to 10 and 15 are valid, so the length
// alone gives the size.
#include <array>
#include <cstdint>
#include <span>
#include <utility>
#include <vector>

#include "GameBase/Nonogram/FillState.h"
#include "GameBase/Nonogram/LevelData.h"
#include "GameBase/Nonogram/NonogramDifficulty.h"

namespace GameModels {

struct GameSnapshot {
    std::vector<std::uint8_t> Bytes;

    // (length, board size) of every valid file.
    static constexpr std::array<std::pair<int, int>, 7> LengthTable = {{
        {8, 5}, {10, 6}, {14, 7}, {17, 8}, {22, 9}, {26, 10}, {58, 15},
    }};

    // An empty snapshot (no bytes), as a failed load gives.
    GameSnapshot() = default;
    // A fresh snapshot of the level: no wrong guesses, every cell blank except the
    // level's hint cells and every cell of its empty rows and columns, which start
    // crossed out. Hint cells outside the board are skipped.
    explicit GameSnapshot(const GameBase::Nonogram::LevelData& level);
    // The cells in cell order and the wrong-guess count. The count is kept as it is up
    // to 255 and stays at 255 above it (it saturates rather than keeping its low 8
    // bits, which would turn 256 mistakes into none); a negative count is stored as 0.
    GameSnapshot(std::span<const GameBase::Nonogram::FillState> cells, int wrongGuessCount);
    // The bytes of a file. Any length outside the table throws ArgumentOutOfRange
    // ("length").
    explicit GameSnapshot(std::vector<std::uint8_t> fileBytes);

    static void EnsureFileLength(std::size_t length);
    static bool IsValidLength(std::size_t length);
    // The file length of an n x n board.
    static constexpr int CalculateLength(int boardSize) { return (boardSize * boardSize - 1) / 4 + 2; }

    int WrongGuessCount() const { return Bytes.empty() ? 0 : Bytes[0]; }
    // The 2-bit state of cell i (3 is no FillState and reads as such).
    GameBase::Nonogram::FillState operator[](int i) const;
    int CellCount() const;
    // The board size of the length table; any other length throws ArgumentOutOfRange
    // ("Length").
    int CalculateBoardSize() const;

    // The snapshot fits the level: the same board size, no filled cell where the
    // solution is empty and no crossed cell (nor the value 3) where it must be filled.
    bool IsValid(const GameBase::Nonogram::LevelData& level) const;
    bool IsInvalid(const GameBase::Nonogram::LevelData& level) const { return !IsValid(level); }

    bool operator==(const GameSnapshot&) const = default;
};

// Wrong guesses to stars: Normal (3, 3, 3, 3, 2, 2, 2, 2) by count, Hard
// (3, 3, 3, 3, 3, 3, 2, 2, 2, 2, 2, 2), and 1 star beyond either table.
class NonogramStarCalculator {
public:
    // A negative count throws IndexOutOfRange.
    static int Calculate(int wrongGuessCount, GameBase::Nonogram::NonogramDifficulty difficulty);
};

}  // namespace GameModels
