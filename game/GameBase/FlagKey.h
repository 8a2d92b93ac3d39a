#pragma once
// The bits of the persistent game flags kept in one byte of the player record.
#include <cstdint>

namespace GameBase {

enum class FlagKey : std::uint8_t {
    NonogramTutorial = 1,
    // 2 is reserved: never set or read, carried unchanged in stored records.
    DevelopersLetterRewardClaimed = 4,
    PencilStoreOpen = 8,
    OtherlandOpen = 16,
    VisitCommunityRewardReceived = 32,
};

}  // namespace GameBase
