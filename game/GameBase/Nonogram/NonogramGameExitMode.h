#pragma once
#include <cstdint>

namespace GameBase::Nonogram {

// How a level is left.
enum class NonogramGameExitMode : std::int32_t {
    PlayNextLevel = 0,
    Replay = 1,
    Restart = 2,
    Tower = 3,
    Gallery = 4,
    InteriorShop = 5,
    WaitForUpdates = 6,
};

}  // namespace GameBase::Nonogram
