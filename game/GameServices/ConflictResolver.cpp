/*
 * Settles the record through a chain of early returns, so the cloud bytes are decoded only once
 * the save ids are known to differ. The returned pointer is the record in use; the out parameters
 * carry a cloud copy that was not taken, and one call fills at most one of them.
 * CheckAMustBeSucceedingB makes the last decision, between a silent win for the device and a
 * conflict.
 */
#include "GameServices/ConflictResolver.h"

#include "GameServices/ICloudSaveManager.h"

namespace GameServices {

using GameModels::UserData;

std::shared_ptr<UserData> ConflictResolver::Resolve(const std::shared_ptr<UserData>& localUserData,
                                                    const ICloudSaveManager& cloudSaveManager,
                                                    std::shared_ptr<UserData>& conflictedUserData,
                                                    std::optional<std::vector<std::uint8_t>>& faultedUserData,
                                                    std::shared_ptr<UserData>* supersededUserData) {
    conflictedUserData.reset();
    faultedUserData.reset();
    if (supersededUserData) supersededUserData->reset();
    if (!cloudSaveManager.Enabled()) return localUserData;
    const CloudUserData cloud = cloudSaveManager.GetUserData();
    if (!cloud.Bytes) return localUserData;
    if (localUserData->SaveId == cloud.SaveId) return localUserData;

    std::vector<std::uint8_t> bytes;
    std::shared_ptr<UserData> cloudUserData;
    try {
        bytes = cloud.Bytes();
        // Create verifies the buffer and checks its values before reading any field.
        cloudUserData = UserData::Create(bytes);
    } catch (const std::exception& e) {
        Logger.Exception(e);
        // If decoding itself threw, bytes is still empty, yet the optional is set, so a caller
        // must test the optional and not the size.
        faultedUserData = std::move(bytes);
        return localUserData;
    }
    cloudUserData->SaveId = localUserData->SaveId;
    if (!localUserData->HasEverBeenSaved()) return cloudUserData;
    if (!CheckAMustBeSucceedingB(*localUserData, *cloudUserData)) {
        conflictedUserData = cloudUserData;
    } else if (supersededUserData) {
        *supersededUserData = cloudUserData;
    }
    return localUserData;
}

// Ties pass, and one lower measure is enough to fail: with the rest equal, 6 cats and 90 gold
// against 5 cats and 100 gold gives false at the gold check, so Resolve reports a conflict.
bool ConflictResolver::CheckAMustBeSucceedingB(const UserData& a, const UserData& b) {
    if (a.CatRepo->Count() < b.CatRepo->Count()) return false;
    if (a.CatRepo->CalculateAllInteriorCount() < b.CatRepo->CalculateAllInteriorCount()) return false;
    if (a.MissionResult->TotalCompletedMissionCount() < b.MissionResult->TotalCompletedMissionCount()) return false;
    if (a.Statistics->GoldEarn.Raw() < b.Statistics->GoldEarn.Raw()) return false;
    if (static_cast<int>(a.NonogramProgress->NormalLevel) < static_cast<int>(b.NonogramProgress->NormalLevel)) return false;
    if (static_cast<int>(a.NonogramProgress->HardLevel) < static_cast<int>(b.NonogramProgress->HardLevel)) return false;
    return true;
}

}  // namespace GameServices
