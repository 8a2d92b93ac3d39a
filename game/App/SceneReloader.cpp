/*
 * Reloads the tower from inside the tower. The work sits in a free coroutine because the load
 * destroys the scene context this service comes from.
 */
#include "App/SceneReloader.h"

#include "App/SceneLoader.h"
#include "Framework/CameraUpdateLock.h"
#include "FrameworkScene/InputLock.h"
#include "engine/DI/DiContainer.h"

namespace App {

namespace {
// Parameters are taken by value, so the frame owns the record and both locks after the service is
// gone.
Engine::Task<Engine::Scene*> Reload(std::shared_ptr<GameModels::UserData> userData, std::shared_ptr<Framework::InputLock> inputLock,
                                    std::shared_ptr<Framework::CameraUpdateLock> cameraUpdateLock) {
    // The guards live in the frame across the whole load and are released in reverse order, camera
    // first.
    auto input = inputLock->Lock();
    auto camera = cameraUpdateLock->Lock();
    Engine::Scene* scene = co_await SceneLoader::LoadTowerSceneAsync(userData, true);
    co_return scene;
}
}  // namespace

SceneReloader::SceneReloader(std::shared_ptr<GameModels::UserData> userData, std::shared_ptr<Framework::InputLock> inputLock,
                             std::shared_ptr<Framework::CameraUpdateLock> cameraUpdateLock)
    : _userData(std::move(userData)), _inputLock(std::move(inputLock)), _cameraUpdateLock(std::move(cameraUpdateLock)) {}

SceneReloader::SceneReloader(Engine::InjectContext& context)
    : SceneReloader(context.Resolve<GameModels::UserData>(), context.Resolve<Framework::InputLock>(),
                    context.Resolve<Framework::CameraUpdateLock>()) {}

// Copies the members into the coroutine's parameters; nothing after this call reads the service.
Engine::Task<Engine::Scene*> SceneReloader::ReloadAsync() { return Reload(_userData, _inputLock, _cameraUpdateLock); }

}  // namespace App
