#pragma once
// The board's control scheme the player chose: touch strokes, or the cross key with
// two buttons. Stored among the per-save preferences.
#include <cstdint>

namespace GameBase::Nonogram {

enum class NonogramControlType : std::uint8_t { Touch = 0, Cross = 1 };

}  // namespace GameBase::Nonogram
