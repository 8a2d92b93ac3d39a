/*
 * Wraps a flat pixel array and derives the solution grid from its alpha values. There is no stored
 * height: lookups are bounded by the array's length, and CreateSolution divides that length by
 * Width. The constructors leave Colors non-null, which the other methods rely on when they
 * dereference it.
 */
#include "GameBase/Nonogram/ColorMatrix.h"

#include "Core/Exceptions.h"

namespace GameBase::Nonogram {

ColorMatrix::ColorMatrix() : Colors(std::make_shared<const std::vector<Engine::Color32>>()) {}

ColorMatrix::ColorMatrix(std::vector<Engine::Color32> colors, std::uint8_t width)
    : Colors(std::make_shared<const std::vector<Engine::Color32>>(std::move(colors))), Width(width) {}

// A null array becomes an empty one, so lookups throw instead of dereferencing null.
ColorMatrix::ColorMatrix(std::shared_ptr<const std::vector<Engine::Color32>> colors, std::uint8_t width)
    : Colors(colors ? std::move(colors) : std::make_shared<const std::vector<Engine::Color32>>()), Width(width) {}

Engine::Color32 ColorMatrix::operator()(int x, int y) const {
    if (x < 0 || y < 0 || x >= Width) throw Core::IndexOutOfRangeException();
    const std::size_t i = static_cast<std::size_t>(y) * Width + static_cast<std::size_t>(x);
    if (i >= Colors->size()) throw Core::IndexOutOfRangeException();
    return (*Colors)[i];
}

bool ColorMatrix::IsOccupied(int index) const {
    if (index < 0 || static_cast<std::size_t>(index) >= Colors->size()) throw Core::IndexOutOfRangeException();
    return (*Colors)[static_cast<std::size_t>(index)].a > OccupiedAlphaThreshold;
}

CellTypeMatrix ColorMatrix::CreateSolution() const {
    // Pixels beyond the last whole row are dropped: 17 pixels at Width 5 give 3 rows. Width 0
    // gives no rows and avoids dividing by zero.
    const int height = Width == 0 ? 0 : static_cast<int>(Colors->size() / Width);
    CellTypeMatrix solution(Width, static_cast<std::uint8_t>(height));
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < Width; ++x) {
            if ((*Colors)[static_cast<std::size_t>(y) * Width + x].a > OccupiedAlphaThreshold) solution(x, y) = CellType::Fill;
        }
    }
    return solution;
}

}  // namespace GameBase::Nonogram
