#pragma once
// A nonogram solver for checking authored levels: line logic first, then a search
// that counts solutions up to two. A level is fit for the game when it has exactly
// one solution and line logic alone reaches it.
#include <cstdint>
#include <string>
#include <vector>

namespace Tools::Levels {

enum class Cell : std::uint8_t { Unknown = 0, Filled = 1, Empty = 2 };

// Clues of a square picture, rows and columns; a row's clue lists its runs left to
// right, a column's bottom to top (the picture's y = 0 row first).
struct Clues {
    int Size = 0;
    std::vector<std::vector<int>> Rows;     // Rows[y]
    std::vector<std::vector<int>> Columns;  // Columns[x]
};

// picture[y * size + x] is true for a filled cell.
Clues CluesOf(const std::vector<bool>& picture, int size);

// Every line solved as far as its clue and its known cells allow; returns false
// when a line has no arrangement left (the grid contradicts the clues).
bool SolveLine(const std::vector<int>& clue, std::vector<Cell>& line);

struct SolveResult {
    bool LineLogicSolves = false;  // line logic alone fills in every cell
    int Solutions = 0;             // 0, 1, or 2 meaning "two or more"
    std::vector<bool> First;       // the first solution found, when any
    std::vector<Cell> LineLogic;   // the grid as far as line logic gets
};

// The line-logic grid drawn top row first, '#' filled, '.' empty, '?' unknown:
// shows an author where a picture needs a change.
std::string DrawGrid(const std::vector<Cell>& grid, int size);

SolveResult Solve(const Clues& clues);

// Human-readable reason a picture is unfit, or empty when it is fit. With `explain`,
// a picture that line logic cannot finish also gets the stuck grid.
std::string CheckPicture(const std::vector<bool>& picture, int size, bool explain = false);

}  // namespace Tools::Levels
