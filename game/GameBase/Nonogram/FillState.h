#pragma once
// The state of one cell of the player's board, in one byte (snapshots keep it in two
// bits per cell).
#include <cstdint>

namespace GameBase::Nonogram {

enum class FillState : std::uint8_t { Blank = 0, Positive = 1, Negative = 2 };

class FillStateUtils {
public:
    static constexpr bool IsBlank(FillState s) { return s == FillState::Blank; }
    // A crossed-out cell counts as filled here: anything the player has marked.
    static constexpr bool IsFilled(FillState s) { return s != FillState::Blank; }
    static constexpr bool IsPositive(FillState s) { return s == FillState::Positive; }
    static constexpr bool IsNegative(FillState s) { return s == FillState::Negative; }
};

}  // namespace GameBase::Nonogram
