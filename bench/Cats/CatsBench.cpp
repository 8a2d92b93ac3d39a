// Fifteen cats posing at once, each its own clip, drawn offscreen at 1080 x 1920: one
// frame is the frame loop's step (the clip controllers and the loopers) and the render
// of every cat's shapes. The figure asked for is under 1 ms per frame.
#include <benchmark/benchmark.h>

#include "GameBase/CatType.h"
#include "WorldObjects/CatClips.h"
#include "WorldObjects/CatPoseAnimationController.h"
#include "WorldObjects/CatPoseConfig.h"
#include "engine/Animation/VectorAnimation.h"
#include "engine/Core/FrameLoop.h"
#include "engine/Core/Random.h"
#include "engine/Core/Runtime.h"
#include "engine/Core/Screen.h"
#include "engine/Render/Camera.h"
#include "engine/Render/RenderPipeline.h"
#include "engine/Render/Renderer.h"
#include "engine/Scene/GameObject.h"
#include "engine/Scene/Transform.h"

using namespace Engine;

namespace {

void BM_FifteenCatsAnimating(benchmark::State& state) {
    Runtime runtime;
    Screen::SetResolution(1080, 1920);
    WorldObjects::CatClips::RegisterAddresses();
    Random::InitState(15);
    auto* camGo = GameObject::Create("Camera");
    camGo->transform()->SetPosition({0, 0, -10});
    auto* cam = camGo->AddComponent<Camera>();
    cam->SetOrthographicSize(9.6f);
    cam->SetMain();
    int i = 0;
    for (GameBase::CatType cat : GameBase::CatTypeUtils::All) {
        auto clip = WorldObjects::CatClips::Load(cat);
        if (!clip) {
            state.SkipWithError("no cat clips: build the CatRigResources target");
            return;
        }
        auto* anchor = GameObject::Create("Anchor");
        anchor->transform()->SetPosition({-3.6f + 3.6f * static_cast<float>(i % 3), 7.0f - 3.6f * static_cast<float>(i / 3), 0});
        auto* controller = WorldObjects::CatClips::CreateCat("Cat", anchor->transform(), clip);
        controller->PlayPose(WorldObjects::CatPoseConfig::Instance().PickRandom(GameBase::CatPoseMask::All));
        ++i;
    }
    auto r = Renderer::CreateOffscreen(1080, 1920);
    RenderPipeline::RenderFrame(*r);
    r->Flush();
    for (auto _ : state) {
        FrameLoop::Main().Step(1.0 / 60);
        RenderPipeline::RenderFrame(*r);
        r->Flush();
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_FifteenCatsAnimating)->Unit(benchmark::kMicrosecond);

}  // namespace
