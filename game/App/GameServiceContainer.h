#pragma once
// The tower scene's installer of the game-level services that the tower and every
// feature share. It binds, in this order: itself, the badge manipulator (on the
// record's badge registry and the framework's badge event bus), the activity starter
// (on the scene container, the activity root and the input lock), a new camera update
// lock, a new camera scroll lock flag and camera ownership of the world camera (ticked
// every frame). Each built service is also kept in its public field, for scene
// components that hold this object instead of being injected.
//
// The services of the tower itself and of later features (the not-enough-gold flow,
// the visibility flags, the mission information opener, the new-cat sentinel, the
// achievement services, the divine message player, the mission logger) join this
// list, in their places after the camera services, as those modules arrive.
#include <memory>

#include "engine/DI/Installer.h"

namespace Engine {
class DiContainer;
}
namespace Framework {
class ActivityStarter;
class CameraOwnership;
class CameraScrollLockFlag;
class CameraUpdateLock;
class SystemContainer;
}
namespace GameModels {
class UserData;
}
namespace GameServices {
class GameEventBus;
class NotiBadgeManipulator;
}

namespace App {

class GameServiceContainer final : public Engine::Installer, public std::enable_shared_from_this<GameServiceContainer> {
public:
    // Read from the installing container.
    std::shared_ptr<Framework::SystemContainer> _system;
    std::shared_ptr<GameModels::UserData> _userData;
    std::shared_ptr<GameServices::GameEventBus> _gameEventBus;

    std::shared_ptr<GameServices::NotiBadgeManipulator> NotiBadgeManipulator;
    std::shared_ptr<Framework::ActivityStarter> ActivityStarter;
    std::shared_ptr<Framework::CameraUpdateLock> CameraUpdateLock;
    std::shared_ptr<Framework::CameraScrollLockFlag> CameraScrollLockFlag;
    std::shared_ptr<Framework::CameraOwnership> CameraOwnership;

    void InstallBindings(Engine::DiContainer& container) override;
    Engine::DiContainer* Container() const { return _container.lock().get(); }

private:
    std::weak_ptr<Engine::DiContainer> _container;
};

}  // namespace App
