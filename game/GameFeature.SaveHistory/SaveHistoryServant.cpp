#include "GameFeature.SaveHistory/SaveHistoryServant.h"

#include "App/SceneLoader.h"
#include "GameFeature.SaveHistory/RecoveryDataFetcher.h"
#include "engine/DI/DiContainer.h"

namespace GameFeature::SaveHistory {

SaveHistoryServant::SaveHistoryServant(std::shared_ptr<GameServices::SaveSystem> saveSystem,
                                       std::shared_ptr<GameBase::SaveFlag> flag)
    : _saveSystem(std::move(saveSystem)), _flag(std::move(flag)) {}

std::shared_ptr<SaveHistoryServant> SaveHistoryServant::FromContainer(Engine::DiContainer& container) {
    return std::make_shared<SaveHistoryServant>(container.Resolve<GameServices::SaveSystem>(),
                                                container.Resolve<GameBase::SaveFlag>());
}

void SaveHistoryServant::ReloadTowerScene(std::shared_ptr<GameModels::UserData> userData) {
    // The chosen record is not in the save file yet: the reloaded tower's save system
    // writes it on its first frame, so that a restart goes on with it, not with the
    // record it replaced.
    _flag->IsDirty = true;
    App::SceneLoader::LoadTowerSceneAsync(std::move(userData), true).Forget();
}

Engine::Task<std::optional<std::vector<std::uint8_t>>> SaveHistoryServant::FetchRecoveryDataAsync(std::uint32_t saveId) {
    return RecoveryDataFetcher::FetchAsync(saveId);
}

}  // namespace GameFeature::SaveHistory
