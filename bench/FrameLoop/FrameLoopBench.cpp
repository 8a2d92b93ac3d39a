// Cost of the frame loop itself: one frame with many active components whose Update
// does nothing (the scene graph's Start/Update/LateUpdate passes and the empty phases).
#include <benchmark/benchmark.h>

#include "engine/Core/FrameLoop.h"
#include "engine/Scene/GameObject.h"
#include "engine/Scene/SceneManager.h"
#include "engine/Core/Runtime.h"

namespace {

class Idle : public Engine::Component {
protected:
    void Update() override {}
};

void BM_FrameWithIdleComponents(benchmark::State& state) {
    Engine::Runtime runtime;  // the engine world of this benchmark
    using namespace Engine;
    GameObject* root = GameObject::Create("root");
    for (int64_t i = 0; i < state.range(0); ++i) {
        GameObject::Create("idle", root->transform())->AddComponent<Idle>();
    }
    FrameLoop::Main().Step(1.0 / 60.0);  // runs every Start once
    for (auto _ : state) {
        FrameLoop::Main().Step(1.0 / 60.0);
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

BENCHMARK(BM_FrameWithIdleComponents)->Arg(0)->Arg(10000)->Unit(benchmark::kMicrosecond);

}  // namespace
