/*
 * Builds the shared services in dependency order and puts each one both in the container and in a
 * public field. The framework and the record are resolved as required, while the event bus and the
 * transforms are only tried for, so they may be null.
 */
#include "App/GameServiceContainer.h"

#include "CoreScene/CameraRegistry.h"
#include "Framework/CameraUpdateLock.h"
#include "Framework/NotiBadgeEventBus.h"
#include "FrameworkScene/ActivityStarter.h"
#include "FrameworkScene/CameraOwnership.h"
#include "FrameworkScene/InputLock.h"
#include "FrameworkScene/SystemContainer.h"
#include "GameBase/TransformContainer.h"
#include "GameModels/UserData.h"
#include "GameServices/GameEventBus.h"
#include "GameServices/NotiBadgeManipulator.h"
#include "engine/DI/DiContainer.h"
#include "engine/Scene/RectTransform.h"

namespace App {

void GameServiceContainer::InstallBindings(Engine::DiContainer& container) {
    // Held weakly because the container is about to keep this installer; a strong pointer back
    // would form a cycle. Container() gives null once the container is gone.
    _container = container.shared_from_this();
    _system = container.Resolve<Framework::SystemContainer>();
    _userData = container.Resolve<GameModels::UserData>();
    _gameEventBus = container.TryResolve<GameServices::GameEventBus>();
    auto transforms = container.TryResolve<GameBase::TransformContainer>();

    // Needs this installer to be owned by a shared_ptr already.
    container.BindInstance(shared_from_this());
    NotiBadgeManipulator =
        std::make_shared<GameServices::NotiBadgeManipulator>(_userData->NotiBadgeRegistry, _system->NotiBadgeEventBus);
    container.BindInstance(NotiBadgeManipulator);
    // Without a transform container the starter gets a null activity root.
    ActivityStarter = std::make_shared<Framework::ActivityStarter>(
        container.shared_from_this(), transforms ? transforms->ActivityRoot.get() : nullptr, *_system->InputLock);
    container.BindInstance(ActivityStarter);
    CameraUpdateLock = std::make_shared<Framework::CameraUpdateLock>();
    container.BindInstance(CameraUpdateLock);
    CameraScrollLockFlag = std::make_shared<Framework::CameraScrollLockFlag>();
    container.BindInstance(CameraScrollLockFlag);
    // Shares the lock bound just above, so both see the same lock state.
    CameraOwnership = std::make_shared<Framework::CameraOwnership>(Core::CameraRegistry::World(), CameraUpdateLock);
    container.BindInterfacesAndSelfTo<Framework::CameraOwnership>().FromInstance(CameraOwnership);
}

}  // namespace App
