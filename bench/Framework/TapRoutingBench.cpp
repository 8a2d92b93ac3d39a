// Routing one world tap through 1,000 overlapping 2D colliders: the mask test, the
// overlap test of every collider, the choice of the nearest and the tap handler's call.
// Budget: under 20 us a tap.
#include <benchmark/benchmark.h>

#include "engine/Core/Runtime.h"

#include <memory>

#include "CoreScene/CameraRegistry.h"
#include "CoreScene/LayerIndex.h"
#include "Framework/GlobalTapGestureLock.h"
#include "FrameworkScene/GlobalTapGestureManager.h"
#include "FrameworkScene/GlobalTapGestureMask.h"
#include "FrameworkScene/SystemContainer.h"
#include "FrameworkScene/TapHandler.h"
#include "engine/Input/Collider2D.h"
#include "engine/Render/Camera.h"
#include "engine/Scene/GameObject.h"
#include "engine/Scene/SceneManager.h"

namespace {

void RouteTapThrough1000Colliders(benchmark::State& state) {
    const bool allUnderTheFinger = state.range(0) != 0;
    Engine::Runtime runtime;  // the engine world of this benchmark
    auto* cameraObject = Engine::GameObject::Create("WorldCamera");
    auto* camera = cameraObject->AddComponent<Engine::Camera>();
    camera->SetOrthographicSize(16);
    Core::CameraRegistry::RegisterCamera(Core::CameraType::World, camera);

    auto system = std::make_shared<Framework::SystemContainer>();
    system->GlobalTapGestureLock = std::make_shared<Framework::GlobalTapGestureLock>();
    system->GlobalTapGestureMask = std::make_shared<Framework::GlobalTapGestureMask>();
    auto* router = Engine::GameObject::Create("GlobalTapGesture")->AddComponent<Framework::GlobalTapGestureManager>();
    router->_system = system;

    // Cats and touchable objects under a parent, as in the tower; a layer outside the
    // mask for every fourth one.
    auto* world = Engine::GameObject::Create("World");
    int taps = 0;
    for (int i = 0; i < 1000; ++i) {
        auto* go = Engine::GameObject::Create("Object", world->transform());
        const bool outside = i % 4 == 3;
        Core::LayerIndexUtils::SetLayer(*go, outside ? Core::LayerIndex::Background
                                                     : (i % 2 ? Core::LayerIndex::CatActor : Core::LayerIndex::WorldTouchable));
        const float x = allUnderTheFinger ? (i % 10) * 0.01f : static_cast<float>(i % 40) * 0.5f - 10;
        const float y = allUnderTheFinger ? (i / 10) * 0.01f : static_cast<float>(i / 40) * 1.2f - 15;
        go->transform()->SetLocalPosition({x, y, static_cast<float>(i % 7)});
        go->AddComponent<Engine::BoxCollider2D>()->SetSize({2, 2});
        go->AddComponent<Framework::TapHandler>()->OnTap.AddListener([&taps](Engine::GameObject*) { ++taps; });
    }
    const Engine::Vector2 screen{540, 960};  // world (0, 0)
    for (auto _ : state) {
        router->HandleTapped(screen);
        benchmark::ClobberMemory();
    }
    benchmark::DoNotOptimize(taps);
    if (allUnderTheFinger && taps == 0) state.SkipWithError("no collider took the tap");
    Core::CameraRegistry::UnregisterCamera(Core::CameraType::World, camera);
}
BENCHMARK(RouteTapThrough1000Colliders)->Arg(1)->Arg(0)->ArgName("allUnderFinger")->Unit(benchmark::kMicrosecond);

}  // namespace
