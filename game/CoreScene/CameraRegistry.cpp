/*
 * Keeps one camera handle per type in the current runtime and fills empty ones on demand. The
 * named getters, and GetCamera through them, end in Lookup, which searches the scenes for register
 * behaviours only when the slot is empty; those behaviours then call back into RegisterCamera.
 * WorldToHUD builds on the getters and carries a point from one camera to the other by way of the
 * viewport.
 */
#include "CoreScene/CameraRegistry.h"

#include "CoreScene/CameraExtensionMethods.h"
#include "CoreScene/CameraRegisterBehaviour.h"
#include "Core/Exceptions.h"
#include "engine/Scene/SceneManager.h"
#include "engine/Core/Runtime.h"

namespace Core {

const DebugLogger CameraRegistry::_logger("CameraRegistry");

namespace {
// The registered cameras of the current runtime.
struct Cameras {
    Engine::Ref<Engine::Camera> _world;
    Engine::Ref<Engine::Camera> _hud;
    Engine::Ref<Engine::Camera> _screenRt01;
};
Cameras& S() { return Engine::Runtime::Current().Get<Cameras>(); }
Engine::Ref<Engine::Camera>* SlotOf(CameraType type, Engine::Ref<Engine::Camera>& world,
                                    Engine::Ref<Engine::Camera>& hud, Engine::Ref<Engine::Camera>& rt) {
    switch (type) {
        case CameraType::World: return &world;
        case CameraType::HUD: return &hud;
        case CameraType::ScreenRt01: return &rt;
    }
    // Reached only by a value cast from outside the enum; both callers turn the null into an
    // exception.
    return nullptr;
}
}  // namespace

void CameraRegistry::RegisterCamera(CameraType type, Engine::Camera* camera) {
    auto* slot = SlotOf(type, S()._world, S()._hud, S()._screenRt01);
    if (!slot) throw ArgumentOutOfRangeException("cameraType", static_cast<int>(type));
    *slot = camera;
}

void CameraRegistry::UnregisterCamera(CameraType type, Engine::Camera*) {
    auto* slot = SlotOf(type, S()._world, S()._hud, S()._screenRt01);
    if (!slot) throw ArgumentOutOfRangeException("cameraType", static_cast<int>(type));
    slot->reset();
}

void CameraRegistry::ScanBehaviours() {
    // Behaviours that have already registered return at once, so a scan adds newcomers and does
    // not write an earlier camera again.
    for (auto* behaviour : Engine::FindObjectsOfType<CameraRegisterBehaviour>(true)) behaviour->TryRegister();
}

Engine::Camera* CameraRegistry::Lookup(Engine::Ref<Engine::Camera>& slot) {
    // The scan assigns the very slot this reference names, so the read below sees its result.
    // While no camera turns up, each read repeats the scene search.
    if (!slot) ScanBehaviours();
    return slot.get();
}

Engine::Camera* CameraRegistry::World() { return Lookup(S()._world); }
Engine::Camera* CameraRegistry::HUD() { return Lookup(S()._hud); }
Engine::Camera* CameraRegistry::ScreenRt01() { return Lookup(S()._screenRt01); }

Engine::Camera* CameraRegistry::GetCamera(CameraType type) {
    switch (type) {
        case CameraType::World: return World();
        case CameraType::HUD: return HUD();
        case CameraType::ScreenRt01: return ScreenRt01();
    }
    throw ArgumentOutOfRangeException("cameraType", static_cast<int>(type));
}

bool CameraRegistry::CompareGetCamera(CameraType type, Engine::Camera*& target) {
    Engine::Camera* camera = GetCamera(type);
    // Two nulls count as equal: with no camera found and a null target, nothing is written and the
    // answer is false.
    if (camera == target) return false;
    target = camera;
    return true;
}

Engine::Vector3 CameraRegistry::WorldToHUD(Engine::Vector2 position) {
    Engine::Camera* world = World();
    Engine::Camera* hud = HUD();
    if (!world || !hud) throw InvalidOperationException("WorldToHUD needs both the world and the HUD camera.");
    const Engine::Vector2 viewport = CameraExtensionMethods::WorldToViewportPoint2(*world, position);
    // The world camera's depth is dropped here, unlike in WorldToWorldPoint2, which passes it on.
    return hud->ViewportToWorldPoint({viewport.x, viewport.y, 0});
}

}  // namespace Core
