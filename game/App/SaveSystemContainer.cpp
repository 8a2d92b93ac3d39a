/*
 * Gathers the save system's parts from the container and adapts the two optional interfaces,
 * chooser and taker, into plain callbacks, so SaveSystem depends on neither interface. The record,
 * the path, the flag and the cloud manager must be bound before this runs.
 */
#include "App/SaveSystemContainer.h"

#include <string>

#include "App/IConflictChooser.h"
#include "App/PopupConflictChooser.h"
#include "Framework/InterruptionLock.h"
#include "FrameworkScene/PopupOpener.h"
#include "GameBase/SaveFlag.h"
#include "GameServices/ICloudSaveManager.h"
#include "engine/DI/DiContainer.h"

namespace App {

void SaveSystemContainer::InstallBindings(Engine::DiContainer& container) {
    auto userData = container.Resolve<GameModels::UserData>();
    auto savePath = container.Resolve<std::string>("SavePath");
    auto flag = container.Resolve<GameBase::SaveFlag>();
    auto cloudSaveManager = container.Resolve<GameServices::ICloudSaveManager>();
    // A bound chooser takes the choice; otherwise the conflict popup asks the player.
    std::shared_ptr<IConflictChooser> chooser = container.TryResolve<IConflictChooser>();
    // The popup opener and the interruption lock are resolved only in this branch, so a container
    // with its own chooser need not bind them for this installer.
    if (!chooser)
        chooser = std::make_shared<PopupConflictChooser>(container.Resolve<Framework::PopupOpener>(),
                                                         container.Resolve<Framework::InterruptionLock>());
    auto taker = container.TryResolve<ICloudRecordTaker>();

    // The callback owns the chooser, which may be bound nowhere else, and so keeps it alive as
    // long as the callback exists.
    GameServices::ResolveUserData resolve = [chooser](std::shared_ptr<GameModels::UserData> local,
                                                      std::shared_ptr<GameModels::UserData> remote) {
        return chooser->ChooseAsync(std::move(local), std::move(remote));
    };
    // Stays an empty function when no taker is bound.
    GameServices::TakeUserData take;
    if (taker) take = [taker](std::shared_ptr<GameModels::UserData> record) { taker->TakeCloudRecord(std::move(record)); };
    // The path is bound as a shared string and passed on by its value.
    SaveSystem = std::make_shared<GameServices::SaveSystem>(std::move(userData), *savePath, std::move(flag),
                                                            std::move(cloudSaveManager), std::move(resolve), std::move(take));
    container.BindInterfacesAndSelfTo<GameServices::SaveSystem>().FromInstance(SaveSystem);
}

}  // namespace App
