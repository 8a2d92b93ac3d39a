#pragma once
// How far the Otherland entrance in the tower's lobby has opened.
#include <cstdint>

namespace GameBase {

enum class OtherlandEntranceStage : std::uint8_t { Hiding = 0, Obstructing = 1, Open = 2 };

}  // namespace GameBase
