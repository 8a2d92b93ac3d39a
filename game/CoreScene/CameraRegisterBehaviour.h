#pragma once
// Registers a camera with CameraRegistry when it wakes and unregisters it when it is
// destroyed. The registry's lazy scan calls TryRegister too, so a component on an
// inactive object can register before it wakes.
#include "CoreScene/CameraType.h"
#include "engine/Render/Camera.h"
#include "engine/Scene/Component.h"
#include "engine/Scene/Ref.h"

namespace Core {

class CameraRegisterBehaviour : public Engine::Component {
public:
    // Scene data: the camera to register and its slot.
    void SetCamera(Engine::Camera* camera) { _camera = camera; }
    Engine::Camera* Camera() const { return _camera.get(); }
    void SetCameraType(CameraType type) { _cameraType = type; }
    CameraType GetCameraType() const { return _cameraType; }
    bool IsRegistered() const { return _registered; }

    // Registers once.
    void TryRegister();

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    Engine::Ref<Engine::Camera> _camera;
    CameraType _cameraType = CameraType::World;
    bool _registered = false;
};

}  // namespace Core
