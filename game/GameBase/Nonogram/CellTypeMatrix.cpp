/*
 * Keeps the grid in one flat array and exports it in two shapes. Access to single cells goes
 * through IndexOf, while the exports index directly because their loops stay in bounds. A write
 * through one copy shows in the others.
 */
#include "GameBase/Nonogram/CellTypeMatrix.h"

#include "Core/Exceptions.h"

namespace GameBase::Nonogram {

CellTypeMatrix::CellTypeMatrix() : _cells(std::make_shared<std::vector<CellType>>()) {}

CellTypeMatrix::CellTypeMatrix(std::uint8_t width, std::uint8_t height)
    : Width(width),
      Height(height),
      _cells(std::make_shared<std::vector<CellType>>(static_cast<std::size_t>(width) * height, CellType::Empty)) {}

std::size_t CellTypeMatrix::IndexOf(int x, int y) const {
    // The flat index alone would let a bad x run into the next row: with Width 5, (5, 0) would
    // land on cell (0, 1).
    if (x < 0 || y < 0 || x >= Width || y >= Height) throw Core::IndexOutOfRangeException();
    return static_cast<std::size_t>(y) * Width + static_cast<std::size_t>(x);
}

std::vector<std::vector<bool>> CellTypeMatrix::ToBool_2D_XY() const {
    std::vector<std::vector<bool>> out(Width, std::vector<bool>(Height));
    for (int y = 0; y < Height; ++y)
        for (int x = 0; x < Width; ++x) out[x][y] = (*_cells)[static_cast<std::size_t>(y) * Width + x] == CellType::Fill;
    return out;
}

std::vector<FillState> CellTypeMatrix::ToFilled_1D_XY() const {
    std::vector<FillState> out(_cells->size());
    for (std::size_t i = 0; i < out.size(); ++i) out[i] = CellTypeUtils::ExpectedFillState((*_cells)[i]);
    return out;
}

}  // namespace GameBase::Nonogram
