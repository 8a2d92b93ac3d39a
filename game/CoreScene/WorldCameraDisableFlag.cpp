/*
 * Switches the world camera off while at least one hold is open and adapts the HUD camera to
 * match. Set and Unset share one state per runtime: the two cameras and a semaphore that tells
 * them when the first hold begins and the last one ends. Each token carries the camera it was
 * taken for, which ties a release to the right count.
 */
#include "CoreScene/WorldCameraDisableFlag.h"

#include "CoreScene/CameraRegistry.h"
#include "engine/Scene/GameObject.h"
#include "engine/Core/Runtime.h"

namespace Core {

namespace {
// The holders of the current runtime and the cameras they concern.
struct DisableState {
    Engine::Ref<Engine::Camera> _worldCamera;
    Engine::Ref<Engine::Camera> _hudCamera;
    Semaphore _semaphore;
};
DisableState& S() { return Engine::Runtime::Current().Get<DisableState>(); }
}  // namespace

int WorldCameraDisableFlag::Count() { return S()._semaphore.Count(); }


void WorldCameraDisableToken::Dispose() {
    if (_disposed) return;
    _disposed = true;
    WorldCameraDisableFlag::Unset(*this);
}

WorldCameraDisableToken WorldCameraDisableFlag::Set() {
    Engine::Camera* world = CameraRegistry::World();
    // A different world camera starts a fresh semaphore, so holds left over from the previous one
    // cannot keep the new one hidden.
    if (S()._worldCamera.get() != world) {
        S()._worldCamera = world;
        S()._semaphore = Semaphore{};
    }
    // Refreshed on every Set, so the last Unset restores the HUD camera registered most recently.
    S()._hudCamera = CameraRegistry::HUD();
    if (S()._semaphore.Set()) {
        if (Engine::Camera* w = S()._worldCamera.get()) {
            w->gameObject()->SetActive(false);
            // With the world camera off nothing repaints the background, and a depth-only clear
            // would leave old pixels behind the HUD.
            if (Engine::Camera* hud = S()._hudCamera.get()) hud->SetClearFlags(Engine::CameraClearFlags::SolidColor);
        }
    }
    WorldCameraDisableToken token;
    token.WorldCamera = S()._worldCamera;
    return token;
}

void WorldCameraDisableFlag::Unset(const WorldCameraDisableToken& token) {
    // A token taken for an earlier camera must not lower the current count.
    if (token.WorldCamera.get() != S()._worldCamera.get()) return;
    if (!S()._semaphore.Unset()) return;
    if (Engine::Camera* w = S()._worldCamera.get()) w->gameObject()->SetActive(true);
    if (Engine::Camera* hud = S()._hudCamera.get()) hud->SetClearFlags(Engine::CameraClearFlags::Depth);
}

}  // namespace Core
