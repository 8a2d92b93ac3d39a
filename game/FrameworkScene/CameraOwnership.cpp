/*
 * Runs a stack of camera handlers and tells them when they gain or lose the camera. _paused holds
 * the pause state last acted on. Pushes and releases go by that stored value, while Tick compares
 * it with the current state and makes the switch. Standard exceptions thrown by a handler are
 * logged, so the stack change or the frame carries on.
 */
#include "FrameworkScene/CameraOwnership.h"

#include <algorithm>
#include <exception>

#include "Core/Exceptions.h"
#include "Framework/CameraUpdateLock.h"
#include "FrameworkScene/ICameraHandler.h"
#include "engine/Core/FrameLoop.h"
#include "engine/Scene/GameObject.h"

namespace Framework {

void CameraOwnershipScope::Dispose() {
    // Emptying the member first makes a repeated or nested Dispose return at once, while the local
    // keeps the handler alive during its release.
    auto handler = std::exchange(_handler, nullptr);
    if (!handler) return;
    if (auto ownership = _ownership.lock()) ownership->ReleaseOwnership(handler.get());
    _ownership.reset();
}

CameraOwnership::CameraOwnership(Engine::Camera* camera, std::shared_ptr<CameraUpdateLock> updateLock,
                                 std::shared_ptr<ICameraHandler> defaultHandler)
    : _camera(camera), _updateLock(std::move(updateLock)) {
    if (!_updateLock) throw Core::ArgumentException("CameraOwnership needs its update lock.");
    _paused = CheckPaused();
    if (defaultHandler) {
        _handlers.push_back(defaultHandler);
        if (!_paused) CallEnable(*defaultHandler);
    }
}

bool CameraOwnership::CheckPaused() const {
    if (_updateLock->IsLocked()) return true;
    Engine::Camera* camera = _camera.get();
    if (!camera) return true;
    return !camera->gameObject()->activeSelf();
}

void CameraOwnership::CallEnable(ICameraHandler& handler) {
    try {
        handler.OnEnable(_camera.get());
    } catch (const std::exception& e) {
        _logger.Exception(e);
    }
}

void CameraOwnership::CallDisable(ICameraHandler& handler) {
    try {
        handler.OnDisable();
    } catch (const std::exception& e) {
        _logger.Exception(e);
    }
}

CameraOwnershipScope CameraOwnership::GiveOwnership(std::shared_ptr<ICameraHandler> handler) {
    if (!handler) throw Core::ArgumentException("handler");
    // The old top lets go before the new one is enabled, so the two do not hold the camera
    // together.
    if (!_paused && !_handlers.empty()) CallDisable(*_handlers.back());
    _handlers.push_back(handler);
    if (!_paused) CallEnable(*handler);
    return CameraOwnershipScope(weak_from_this(), std::move(handler));
}

void CameraOwnership::ReleaseOwnership(const ICameraHandler* handler) {
    if (!handler || _handlers.empty()) return;
    // During a pause the top is not enabled, so it takes the quiet removal below, and Tick enables
    // whichever handler is on top when the pause ends.
    if (!_paused && _handlers.back().get() == handler) {
        auto top = _handlers.back();  // kept alive through its OnDisable
        CallDisable(*top);
        _handlers.pop_back();
        if (!_handlers.empty()) CallEnable(*_handlers.back());
        return;
    }
    auto it = std::find_if(_handlers.begin(), _handlers.end(), [&](const auto& h) { return h.get() == handler; });
    if (it != _handlers.end()) _handlers.erase(it);
}

void CameraOwnership::Tick() {
    if (_handlers.empty()) return;
    // A copy of the pointer, because the handler may release itself from within the calls below.
    auto top = _handlers.back();
    const bool paused = CheckPaused();
    // Acts only on a change: if the lock is taken between two ticks, the next one disables the top
    // once and later ones just return. The tick that finds it free enables the top and updates it
    // in the same frame.
    if (paused != _paused) {
        _paused = paused;
        if (paused) CallDisable(*top);
        else CallEnable(*top);
    }
    if (_paused) return;
    try {
        top->Update(Engine::Time::deltaTime());
    } catch (const std::exception& e) {
        // The handler stays on top after a failed update and is tried again next tick.
        _logger.Exception(e);
    }
}

}  // namespace Framework
