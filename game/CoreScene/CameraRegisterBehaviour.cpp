/*
 * Puts a camera into CameraRegistry once and empties the slot on destruction, with one flag
 * guarding both ends.
 */
#include "CoreScene/CameraRegisterBehaviour.h"

#include "CoreScene/CameraRegistry.h"

namespace Core {

void CameraRegisterBehaviour::TryRegister() {
    if (_registered) return;
    // Set before the call, so a second request returns early.
    _registered = true;
    CameraRegistry::RegisterCamera(_cameraType, _camera.get());
}

void CameraRegisterBehaviour::Awake() { TryRegister(); }

void CameraRegisterBehaviour::OnDestroy() {
    if (_registered) CameraRegistry::UnregisterCamera(_cameraType, _camera.get());
}

}  // namespace Core
