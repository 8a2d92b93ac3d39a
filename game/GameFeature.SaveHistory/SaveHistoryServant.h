#pragma once
// The game's servant of the save history: the running SaveSystem and the save flag of
// the scene container, SceneLoader for the reload and RecoveryDataFetcher.
#include <memory>

#include "GameBase/SaveFlag.h"
#include "GameFeature.SaveHistory/ISaveHistoryServant.h"
#include "GameServices/SaveSystem.h"

namespace Engine {
class DiContainer;
}

namespace GameFeature::SaveHistory {

class SaveHistoryServant final : public ISaveHistoryServant {
public:
    SaveHistoryServant(std::shared_ptr<GameServices::SaveSystem> saveSystem, std::shared_ptr<GameBase::SaveFlag> flag);
    // From a scene container that holds the save system (App::SaveSystemContainer).
    static std::shared_ptr<SaveHistoryServant> FromContainer(Engine::DiContainer& container);

    std::shared_ptr<GameModels::UserData> CurrentUserData() override { return _saveSystem->UserData; }
    bool SaveImmediateWithArchive() override { return _saveSystem->SaveImmediateIfPossible(true, false); }
    void StopSaving() override { ++_flag->Token; }
    void ReloadTowerScene(std::shared_ptr<GameModels::UserData> userData) override;
    Engine::Task<std::optional<std::vector<std::uint8_t>>> FetchRecoveryDataAsync(std::uint32_t saveId) override;

private:
    std::shared_ptr<GameServices::SaveSystem> _saveSystem;
    std::shared_ptr<GameBase::SaveFlag> _flag;
};

}  // namespace GameFeature::SaveHistory
