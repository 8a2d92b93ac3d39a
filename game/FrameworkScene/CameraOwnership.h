#pragma once
// The stack of camera handlers that drive the world camera: the handler on top owns
// the camera and is ticked every frame; pushing and popping hand the camera over with
// OnDisable on the one that gives it up and OnEnable on the one that takes it.
//
// Ownership is paused while the CameraUpdateLock is held, or while the camera is
// missing or its object is inactive by itself: the top handler is disabled and not
// ticked until the pause ends, then the handler on top at that moment is enabled. The
// pause begins and ends only in Tick (and at construction). Handlers pushed or removed
// during a pause get no calls.
//
// GiveOwnership returns a move-only scope; when it goes (or is disposed) the handler is
// released, so a flow that takes the camera gives it back on every path out. Releasing
// a handler that is not on top takes it out quietly, without disturbing the top.
// Handlers are kept alive while they are on the stack.
//
// Must be held by a std::shared_ptr (the container makes it so); its scopes hold it
// weakly, so a scope that outlives the stack (a scene reload) does nothing.
// Main thread only.
#include <memory>
#include <utility>
#include <vector>

#include "Core/DebugLogger.h"
#include "engine/DI/Lifecycle.h"
#include "engine/Render/Camera.h"
#include "engine/Scene/Ref.h"

namespace Framework {

class CameraUpdateLock;
class CameraOwnership;
class ICameraHandler;

class [[nodiscard]] CameraOwnershipScope {
public:
    CameraOwnershipScope() = default;
    CameraOwnershipScope(CameraOwnershipScope&& other) noexcept
        : _ownership(std::move(other._ownership)), _handler(std::move(other._handler)) {}
    CameraOwnershipScope& operator=(CameraOwnershipScope&& other) noexcept {
        if (this != &other) {
            Dispose();
            _ownership = std::move(other._ownership);
            _handler = std::move(other._handler);
        }
        return *this;
    }
    CameraOwnershipScope(const CameraOwnershipScope&) = delete;
    CameraOwnershipScope& operator=(const CameraOwnershipScope&) = delete;
    ~CameraOwnershipScope() { Dispose(); }

    bool IsHeld() const { return _handler != nullptr; }
    const std::shared_ptr<ICameraHandler>& Handler() const { return _handler; }
    // Releases the handler (once).
    void Dispose();
    // Leaves the handler on the stack without this scope releasing it: for a handler
    // that releases itself (through ReleaseOwnership) and must not be kept alive by a
    // scope it holds.
    void Detach() {
        _handler.reset();
        _ownership.reset();
    }

private:
    friend class CameraOwnership;
    CameraOwnershipScope(std::weak_ptr<CameraOwnership> ownership, std::shared_ptr<ICameraHandler> handler)
        : _ownership(std::move(ownership)), _handler(std::move(handler)) {}
    std::weak_ptr<CameraOwnership> _ownership;
    std::shared_ptr<ICameraHandler> _handler;
};

class CameraOwnership final : public Engine::ITickable, public std::enable_shared_from_this<CameraOwnership> {
public:
    static inline const Core::DebugLogger _logger{"CameraOwnership"};

    // The lock is shared with the scene's other users of it. A default handler, when
    // given, is pushed (and enabled unless paused) and stays until released by hand.
    CameraOwnership(Engine::Camera* camera, std::shared_ptr<CameraUpdateLock> updateLock,
                    std::shared_ptr<ICameraHandler> defaultHandler = nullptr);

    Engine::Camera* Camera() const { return _camera.get(); }
    CameraUpdateLock& UpdateLock() const { return *_updateLock; }

    // Pushes the handler; unless paused, the previous top is disabled and the handler
    // enabled. The scope releases it.
    CameraOwnershipScope GiveOwnership(std::shared_ptr<ICameraHandler> handler);
    // When not paused and the handler is on top: disables it, removes it and enables
    // the new top. Otherwise removes its first occurrence without calling anything. A
    // handler not on the stack is ignored.
    void ReleaseOwnership(const ICameraHandler* handler);

    void Tick() override;

    bool IsPaused() const { return _paused; }
    ICameraHandler* Top() const { return _handlers.empty() ? nullptr : _handlers.back().get(); }
    int Count() const { return static_cast<int>(_handlers.size()); }

private:
    bool CheckPaused() const;
    void CallEnable(ICameraHandler& handler);
    void CallDisable(ICameraHandler& handler);

    Engine::Ref<Engine::Camera> _camera;
    std::shared_ptr<CameraUpdateLock> _updateLock;
    std::vector<std::shared_ptr<ICameraHandler>> _handlers;  // the last is the top
    bool _paused = false;
};

}  // namespace Framework
