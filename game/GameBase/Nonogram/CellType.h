#pragma once
// A cell of a level's solution: it stays empty or must be filled.
#include <cstdint>

#include "GameBase/Nonogram/FillState.h"

namespace GameBase::Nonogram {

enum class CellType : std::uint8_t { Empty = 0, Fill = 1 };

class CellTypeUtils {
public:
    static constexpr bool IsEmpty(CellType c) { return c == CellType::Empty; }
    static constexpr bool IsFill(CellType c) { return c == CellType::Fill; }
    // What a solved board holds in this cell.
    static constexpr FillState ExpectedFillState(CellType c) {
        return c == CellType::Fill ? FillState::Positive : FillState::Negative;
    }
};

}  // namespace GameBase::Nonogram
