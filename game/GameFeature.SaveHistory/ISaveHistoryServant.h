#pragma once
// What the save history needs of the running game: the record in play, a save of it
// into the save file and the archive, the end of the outgoing save system and the
// reload of the tower scene with a chosen record, and the recovery download.
// SaveHistoryServant (SaveHistoryServant.h) is the game's; tests give their own.
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "GameModels/UserData.h"
#include "engine/Tasks/Task.h"

namespace GameFeature::SaveHistory {

class ISaveHistoryServant {
public:
    virtual ~ISaveHistoryServant() = default;
    virtual std::shared_ptr<GameModels::UserData> CurrentUserData() = 0;
    // Writes the record in play to the save file and copies it into the archive, without
    // a cloud upload; false (nothing written) while that is not possible.
    virtual bool SaveImmediateWithArchive() = 0;
    // The running save system never writes again (the save flag's token moves on).
    virtual void StopSaving() = 0;
    // Loads the tower scene with the record, behind the fade (not awaited).
    virtual void ReloadTowerScene(std::shared_ptr<GameModels::UserData> userData) = 0;
    virtual Engine::Task<std::optional<std::vector<std::uint8_t>>> FetchRecoveryDataAsync(std::uint32_t saveId) = 0;
};

}  // namespace GameFeature::SaveHistory
