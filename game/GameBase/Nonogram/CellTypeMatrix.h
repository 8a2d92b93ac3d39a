#pragma once
// The solution grid of a level: Width x Height cells, row after row, cell (x, y) at
// element y * Width + x. Copies share one array.
#include <cstdint>
#include <memory>
#include <vector>

#include "GameBase/Nonogram/CellType.h"
#include "GameBase/Nonogram/FillState.h"

namespace GameBase::Nonogram {

class CellTypeMatrix {
public:
    std::uint8_t Width = 0;
    std::uint8_t Height = 0;

    // An empty 0 x 0 matrix.
    CellTypeMatrix();
    // Every cell Empty.
    CellTypeMatrix(std::uint8_t width, std::uint8_t height);

    // Cell (x, y); a cell outside the matrix throws IndexOutOfRangeException. Small
    // unsigned coordinates promote to these.
    CellType operator()(int x, int y) const { return _cells->at(IndexOf(x, y)); }
    CellType& operator()(int x, int y) { return _cells->at(IndexOf(x, y)); }

    // [x][y]: true where the cell is Fill.
    std::vector<std::vector<bool>> ToBool_2D_XY() const;
    // In the matrix's own order: Positive where Fill, Negative elsewhere (a solved board).
    std::vector<FillState> ToFilled_1D_XY() const;

private:
    std::size_t IndexOf(int x, int y) const;
    std::shared_ptr<std::vector<CellType>> _cells;
};

}  // namespace GameBase::Nonogram
