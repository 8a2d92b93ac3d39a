#include "FrameworkScene/TouchLock.h"

#include "Core/DebugLogger.h"
#include "FrameworkScene/TouchLayerOrderManager.h"
#include "engine/Core/Runtime.h"
#include "engine/Scene/Ref.h"
#include "engine/Scene/SceneManager.h"
#include "engine/Tasks/FrameWaits.h"

namespace Framework {

namespace {

// The lock of the current runtime.
struct State {
    Core::Semaphore semaphore;
    Engine::Ref<Engine::GameObject> touchBlockLayer;
};

State& S() { return Engine::Runtime::Current().Get<State>(); }

// The scope type CountedScope<TouchLock> calls Unset on its lock pointer; the lock's
// entry points are static and it has no members, so every scope points at this one
// stateless object.
TouchLock g_lockObject;

}  // namespace

void TouchLock::Set() {
    State& s = S();
    if (!s.semaphore.Set()) return;
    if (Engine::GameObject* layer = s.touchBlockLayer.get()) {
        layer->SetActive(true);
        // A layer that joined the front of the list meanwhile (a new event system) must
        // not stand before the block.
        if (auto* front = layer->GetComponent<RegisterTouchLayerToFront>()) front->ForceReorder();
        return;
    }
    Engine::GameObject* layer = LayerFactory::CreateFullScreenLayer();
    layer->SetName("TouchBlock (Global)");
    Engine::DontDestroyOnLoad(layer);
    s.touchBlockLayer = layer;
    // Placed now rather than at its first Start, so the block works in this frame.
    if (auto* front = layer->GetComponent<RegisterTouchLayerToFront>()) front->ForceReorder();
}

void TouchLock::Unset() {
    State& s = S();
    if (!s.semaphore.Unset()) return;
    if (Engine::GameObject* layer = s.touchBlockLayer.get()) layer->SetActive(false);
}

TouchLock::Scope TouchLock::Lock() {
    Set();
    return Scope::Adopt(g_lockObject);
}

void TouchLock::SingleFrameLock() {
    Set();
    // The release is tied to the frame wait itself, so a wait dropped with the runtime's
    // tasks still gives the hold back; the lock may be gone by then (teardown).
    []() -> Engine::Task<void> {
        struct Release {
            ~Release() {
                if (Engine::Runtime::FindCurrent<State>()) TouchLock::Unset();
            }
        } release;
        co_await Engine::NextFrame();
    }().Forget();
}

bool TouchLock::IsLocked() { return static_cast<bool>(S().semaphore); }
int TouchLock::Count() { return S().semaphore.Count(); }
Engine::GameObject* TouchLock::TouchBlockLayer() { return S().touchBlockLayer.get(); }

}  // namespace Framework
