// Fifteen cats posing at once, each its own clip, in an offscreen frame of 1080 x 1920.
//
// BM_FifteenCatsAnimating is the cats' own cost per frame: the frame loop's step (the
// clip controllers and the sequence loopers) and the draw of every clip (each shape's
// pose evaluated through its keys, the mesh built and mapped to the device and handed
// to the offscreen renderer), with the cats outside the camera's picture so that the
// renderer culls the meshes and fills no pixels, and without the picture's clear. The
// figure asked for is under 1 ms.
//
// BM_FifteenCatsDrawn draws them into the picture as well (argument: the cats' scale in
// percent; at 100 a cat is about 350 px tall), so that the software rasteriser's share
// can be read off against it.
#include <benchmark/benchmark.h>

#include <vector>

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
#include "engine/Render/RenderContext.h"
#include "engine/Render/RenderPipeline.h"
#include "engine/Render/Renderer.h"
#include "engine/Scene/GameObject.h"
#include "engine/Scene/Transform.h"

using namespace Engine;

namespace {

// The fifteen cats in a 3 x 5 grid (shifted by offsetX world units), posing; their
// clips are added to clips when given.
bool MakeCats(benchmark::State& state, float offsetX, float scale, std::vector<VectorClip*>* clips = nullptr) {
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
            return false;
        }
        auto* anchor = GameObject::Create("Anchor");
        anchor->transform()->SetPosition(
            {offsetX - 3.6f + 3.6f * static_cast<float>(i % 3), 7.0f - 3.6f * static_cast<float>(i / 3), 0});
        anchor->transform()->SetLocalScale({scale, scale, 1});
        auto* controller = WorldObjects::CatClips::CreateCat("Cat", anchor->transform(), clip);
        controller->PlayPose(WorldObjects::CatPoseConfig::Instance().PickRandom(GameBase::CatPoseMask::All));
        if (clips) clips->push_back(controller->GetComponent<VectorClip>());
        ++i;
    }
    return true;
}

void RunFrames(benchmark::State& state, Renderer& r) {
    RenderPipeline::RenderFrame(r);
    r.Flush();
    for (auto _ : state) {
        FrameLoop::Main().Step(1.0 / 60);
        RenderPipeline::RenderFrame(r);
        r.Flush();
        benchmark::ClobberMemory();
    }
}

void BM_FifteenCatsAnimating(benchmark::State& state) {
    Runtime runtime;
    Screen::SetResolution(1080, 1920);
    std::vector<VectorClip*> clips;
    if (!MakeCats(state, 40.0f, 1.0f, &clips)) return;  // 40 units to the right: outside the picture
    auto r = Renderer::CreateOffscreen(1080, 1920);
    RenderContext ctx;
    ctx.Backend = r.get();
    ctx.View = Camera::main();
    ctx.TargetHeight = 1920;
    for (auto _ : state) {
        FrameLoop::Main().Step(1.0 / 60);
        for (VectorClip* clip : clips) clip->Draw(ctx, 0);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_FifteenCatsAnimating)->Unit(benchmark::kMicrosecond);

// The frame with nothing in it, for the fixed cost of clearing and finishing a picture.
void BM_EmptyFrame(benchmark::State& state) {
    Runtime runtime;
    Screen::SetResolution(1080, 1920);
    auto r = Renderer::CreateOffscreen(1080, 1920);
    RunFrames(state, *r);
}
BENCHMARK(BM_EmptyFrame)->Unit(benchmark::kMicrosecond);

void BM_FifteenCatsDrawn(benchmark::State& state) {
    Runtime runtime;
    Screen::SetResolution(1080, 1920);
    if (!MakeCats(state, 0.0f, static_cast<float>(state.range(0)) / 100.0f)) return;
    auto r = Renderer::CreateOffscreen(1080, 1920);
    RunFrames(state, *r);
}
BENCHMARK(BM_FifteenCatsDrawn)->Arg(100)->Arg(35)->Unit(benchmark::kMicrosecond);

}  // namespace
