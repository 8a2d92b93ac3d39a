#pragma once
// Saves of versions 1 to 7 name missions by their place in one linear order of 41
// missions. These map that old index to a mission key and the last completed old
// index to per-requester completed counts.
#include <array>
#include <cstdint>
#include <utility>

#include "Core/DebugLogger.h"
#include "GameBase/CatType.h"
#include "GameBase/MissionKey.h"

namespace GameModels {

class MigrationUtils {
public:
    static constexpr int OldMissionCount = 41;
    // The requester value that names no cat.
    static constexpr std::uint8_t NoRequester = 255;

    // The (requester, sub-index) of an old index 0 to 40. 41 or more logs an error
    // and gives (255, 0); a negative index matches nothing and throws
    // UnmatchedValueException.
    static std::pair<GameBase::CatType, std::uint8_t> Internal_MigrateMissionIndexToMissionKey(int missionIndex);
    static GameBase::MissionKey MigrateMissionIndexToMissionKey(int missionIndex);

    // Completed-mission count per cat type 0 to 14 after the old missions 0 to
    // completedMissionIndex. A negative index gives fifteen zeros; 41 or more reaches
    // the no-requester pair and throws IndexOutOfRangeException.
    static std::array<std::uint8_t, 15> MigrateCompletedToCompleteCounts(int completedMissionIndex);

private:
    static const Core::DebugLogger Logger;
};

}  // namespace GameModels
