#pragma once
// Which record the game goes on with when the device's record and the cloud's may come
// from different lines of play. The clear cases are settled here: cloud saving off or
// no cloud record, the same save id, an unreadable cloud copy (kept as faulted), a
// device record never saved (the cloud record wins), a device record at least as far
// along on every measure (it wins). Any other case is a conflict for the player.
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "Core/DebugLogger.h"
#include "GameModels/UserData.h"

namespace GameServices {

class ICloudSaveManager;

class ConflictResolver {
public:
    static inline const Core::DebugLogger Logger{"ConflictResolver"};

    // The record to go on with. conflictedUserData: the cloud record when the player
    // must choose. faultedUserData: the cloud bytes when they failed to load.
    // supersededUserData (optional): the readable cloud record of another line of play
    // that the device record wins over without asking; the next upload overwrites it,
    // so the caller keeps it in the archive first. The cloud record always takes the
    // device's save id.
    static std::shared_ptr<GameModels::UserData> Resolve(const std::shared_ptr<GameModels::UserData>& localUserData,
                                                         const ICloudSaveManager& cloudSaveManager,
                                                         std::shared_ptr<GameModels::UserData>& conflictedUserData,
                                                         std::optional<std::vector<std::uint8_t>>& faultedUserData,
                                                         std::shared_ptr<GameModels::UserData>* supersededUserData = nullptr);

    // a is at least as far along as b in cats, interiors owned, completed missions,
    // gold earned, the Normal level and the Hard level.
    static bool CheckAMustBeSucceedingB(const GameModels::UserData& a, const GameModels::UserData& b);
};

}  // namespace GameServices
