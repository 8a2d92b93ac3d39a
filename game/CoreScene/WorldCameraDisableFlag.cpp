#include "CoreScene/WorldCameraDisableFlag.h"

#include "CoreScene/CameraRegistry.h"
#include "engine/Scene/GameObject.h"

namespace Core {

Engine::Ref<Engine::Camera> WorldCameraDisableFlag::_worldCamera;
Engine::Ref<Engine::Camera> WorldCameraDisableFlag::_hudCamera;
Semaphore WorldCameraDisableFlag::_semaphore;

void WorldCameraDisableToken::Dispose() {
    if (_disposed) return;
    _disposed = true;
    WorldCameraDisableFlag::Unset(*this);
}

WorldCameraDisableToken WorldCameraDisableFlag::Set() {
    Engine::Camera* world = CameraRegistry::World();
    if (_worldCamera.get() != world) {
        _worldCamera = world;
        _semaphore = Semaphore{};
    }
    _hudCamera = CameraRegistry::HUD();
    if (_semaphore.Set()) {
        if (Engine::Camera* w = _worldCamera.get()) {
            w->gameObject()->SetActive(false);
            if (Engine::Camera* hud = _hudCamera.get()) hud->SetClearFlags(Engine::CameraClearFlags::SolidColor);
        }
    }
    WorldCameraDisableToken token;
    token.WorldCamera = _worldCamera;
    return token;
}

void WorldCameraDisableFlag::Unset(const WorldCameraDisableToken& token) {
    if (token.WorldCamera.get() != _worldCamera.get()) return;
    if (!_semaphore.Unset()) return;
    if (Engine::Camera* w = _worldCamera.get()) w->gameObject()->SetActive(true);
    if (Engine::Camera* hud = _hudCamera.get()) hud->SetClearFlags(Engine::CameraClearFlags::Depth);
}

}  // namespace Core
