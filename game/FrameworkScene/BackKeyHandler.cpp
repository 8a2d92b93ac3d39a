/*
 * Puts gates in front of a handler's own callback chain, so a key reaches the callbacks only when
 * the lock is free. The two routed components also need to be enabled and to hold an input
 * manager. For the proxy, the flag and the pointer together decide registration, so Connect and
 * OnEnable may come in either order and the second one adds it.
 */
#include "FrameworkScene/BackKeyHandler.h"

#include "FrameworkScene/BackKeyInputManager.h"
#include "FrameworkScene/SystemContainer.h"

namespace Framework {

bool BackKeyHandler::Invoke() {
    if (_lock->IsLocked()) return true;
    return _callbackChain.Invoke();
}

bool BackKeyHandlerProxy::Invoke() {
    if (!_enabled || !_backKeyInputManager) return false;
    if (_backKeyInputManager->Lock->IsLocked()) return true;
    return _callbackChain.Invoke();
}

void BackKeyHandlerProxy::Connect(BackKeyInputManager& manager, int priority) {
    // Add does not look for duplicates, so without this removal a reconnect to the same manager
    // would leave two entries.
    if (_backKeyInputManager) _backKeyInputManager->TryRemove(this);
    _backKeyInputManager = &manager;
    _priority = priority;
    if (_enabled) manager.Add(this, priority);
}

void BackKeyHandlerProxy::Disconnect() {
    if (_backKeyInputManager) _backKeyInputManager->TryRemove(this);
    _backKeyInputManager = nullptr;
    _priority = 0;
}

void BackKeyHandlerProxy::OnEnable() {
    _enabled = true;
    if (_backKeyInputManager) _backKeyInputManager->Add(this, _priority);
}

void BackKeyHandlerProxy::OnDisable() {
    _enabled = false;
    // The manager and priority are kept, so the next OnEnable rejoins without a new Connect.
    if (_backKeyInputManager) _backKeyInputManager->TryRemove(this);
}

void BackKeyHandlerProxy::OnDestroy() {
    // Never leave a dangling receiver behind, however the container went.
    if (_backKeyInputManager) _backKeyInputManager->TryRemove(this);
    _backKeyInputManager = nullptr;
}

bool BackKeyHandlerBehaviour::Invoke() {
    if (!_enabled || !_backKeyInputManager) return false;
    if (_backKeyInputManager->Lock->IsLocked()) return true;
    return _callbackChain.Invoke();
}

void BackKeyHandlerBehaviour::OnEnable() {
    _enabled = true;
    // Looked up again on each enable; with no _system the pointer becomes null and Invoke lets the
    // key pass.
    _backKeyInputManager = _system ? _system->BackKeyInputManager.get() : nullptr;
    if (_backKeyInputManager) _backKeyInputManager->Add(this, _priority);
}

void BackKeyHandlerBehaviour::OnDisable() {
    _enabled = false;
    if (_backKeyInputManager) _backKeyInputManager->TryRemove(this);
}

void BackKeyLockBehaviour::OnEnable() {
    if (_system && _system->BackKeyLock) _scope = _system->BackKeyLock->Lock();
}

void BackKeyLockBehaviour::OnDisable() { _scope.Dispose(); }

}  // namespace Framework
