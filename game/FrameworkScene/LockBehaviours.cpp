/*
 * The two behaviours take a lock on enable and keep its scope until disable, while the installer
 * registers a factory that builds a BackKeyHandler for each request.
 */
#include "FrameworkScene/LockBehaviours.h"

#include "FrameworkScene/BackKeyHandler.h"
#include "FrameworkScene/SystemContainer.h"
#include "engine/DI/DiContainer.h"

namespace Framework {

void InterruptionLockBehaviour::OnEnable() {
    // Without a system or its lock the scope stays as it was and the component holds nothing.
    if (_system && _system->InterruptionLock) _scope = _system->InterruptionLock->Lock();
}
void InterruptionLockBehaviour::OnDisable() { _scope.Dispose(); }

void GlobalTapGestureLockBehaviour::OnEnable() {
    if (_system && _system->GlobalTapGestureLock) _scope = _system->GlobalTapGestureLock->Lock();
}
void GlobalTapGestureLockBehaviour::OnDisable() { _scope.Dispose(); }

void BackKeyInstaller::InstallBindings(Engine::DiContainer& container) {
    container.Bind<BackKeyHandler>().FromFactory([](Engine::DiContainer& c) {
        return std::make_shared<BackKeyHandler>(*c.Resolve<BackKeyLock>());
    }).AsTransient();
}

}  // namespace Framework
