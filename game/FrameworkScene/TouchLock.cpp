#include "FrameworkScene/TouchLock.h"

#include "Core/DebugLogger.h"
#include "FrameworkScene/TouchLayerOrderManager.h"
#include "engine/Scene/Ref.h"
#include "engine/Scene/SceneManager.h"
#include "engine/Tasks/FrameWaits.h"

namespace Framework {

namespace {

struct State {
    Core::Semaphore semaphore;
    Engine::Ref<Engine::GameObject> touchBlockLayer;
    std::uint64_t generation = 1;  // holds of a reset run are dropped
};

State& S() {
    static State s;
    return s;
}

// The scope type CountedScope<TouchLock> calls Unset on its lock pointer; the lock is
// static, so every scope points at this one object.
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
    const std::uint64_t generation = S().generation;
    // The release is tied to the frame wait itself: a wait dropped by a reset of the
    // task loop does not release a hold of the next run.
    [](std::uint64_t gen) -> Engine::Task<void> {
        struct Release {
            std::uint64_t Gen;
            ~Release() {
                if (S().generation == Gen) TouchLock::Unset();
            }
        } release{gen};
        co_await Engine::NextFrame();
    }(generation).Forget();
}

bool TouchLock::IsLocked() { return static_cast<bool>(S().semaphore); }
int TouchLock::Count() { return S().semaphore.Count(); }
Engine::GameObject* TouchLock::TouchBlockLayer() { return S().touchBlockLayer.get(); }

void TouchLock::ResetForTests() {
    State& s = S();
    std::uint64_t next = s.generation + 1;
    s = State{};
    s.generation = next;
}

}  // namespace Framework
