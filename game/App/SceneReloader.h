#pragma once
// A tower-scene service that reloads the tower with the injected record behind the
// veil, holding the input lock and the camera update lock until the load has ended
// (or failed).
#include <memory>

#include "GameModels/UserData.h"
#include "engine/Tasks/Task.h"

namespace Engine {
class InjectContext;
class Scene;
}
namespace Framework {
class CameraUpdateLock;
class InputLock;
}

namespace App {

class SceneReloader {
public:
    SceneReloader(std::shared_ptr<GameModels::UserData> userData, std::shared_ptr<Framework::InputLock> inputLock,
                  std::shared_ptr<Framework::CameraUpdateLock> cameraUpdateLock);
    explicit SceneReloader(Engine::InjectContext& context);

    // The new tower scene. This service belongs to the scene being replaced: the flow
    // keeps what it needs itself, so it may end after the service is gone.
    Engine::Task<Engine::Scene*> ReloadAsync();

private:
    std::shared_ptr<GameModels::UserData> _userData;
    std::shared_ptr<Framework::InputLock> _inputLock;
    std::shared_ptr<Framework::CameraUpdateLock> _cameraUpdateLock;
};

}  // namespace App
