#pragma once
// A level's picture: its pixels as 32-bit colours (red, green, blue, alpha) in the
// order the engine hands them out: row after row, left to right, the bottom row
// first. Cell (x, y) is element y * Width + x. Copies share one array.
#include <cstdint>
#include <memory>
#include <vector>

#include "GameBase/Nonogram/CellTypeMatrix.h"
#include "GameBase/Nonogram/Coord.h"
#include "engine/Core/Math.h"

namespace GameBase::Nonogram {

class ColorMatrix {
public:
    // A pixel whose alpha is above this is a cell to fill.
    static constexpr std::uint8_t OccupiedAlphaThreshold = 10;

    std::shared_ptr<const std::vector<Engine::Color32>> Colors;
    std::uint8_t Width = 0;

    ColorMatrix();
    ColorMatrix(std::vector<Engine::Color32> colors, std::uint8_t width);
    ColorMatrix(std::shared_ptr<const std::vector<Engine::Color32>> colors, std::uint8_t width);

    // The colour of cell (x, y); outside the picture throws IndexOutOfRangeException.
    Engine::Color32 operator()(int x, int y) const;
    Engine::Color32 operator[](Coord c) const { return (*this)(c.X, c.Y); }

    // Whether the pixel at that flat index is a cell to fill.
    bool IsOccupied(int index) const;

    // Width x (pixel count / Width) cells, Fill where the pixel's alpha is above 10.
    CellTypeMatrix CreateSolution() const;
};

}  // namespace GameBase::Nonogram
