// One offscreen frame at 1080 x 1920 of 2,000 sprites and 200 text labels; the same
// sprites drawn at 1.5 times their size; 300 nine-sliced images stretched to rows of a
// list; the demonstration scene.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/Core/Random.h"
#include "engine/Render/Camera.h"
#include "engine/Render/RenderPipeline.h"
#include "engine/Render/Renderer.h"
#include "engine/Render/Renderer2D.h"
#include "engine/Core/Screen.h"
#include "engine/Scene/GameObject.h"
#include "engine/Scene/RectTransform.h"
#include "engine/Scene/SceneManager.h"
#include "engine/UI/Canvas.h"
#include "Demo/DemoScene.h"
#include "engine/UI/Graphic.h"
#include "engine/UI/Text.h"
#include "engine/Core/Runtime.h"

using namespace Engine;

namespace {

// Disc paints one filled circle and leaves the pixels outside it as the new texture had them.
// BuildScene calls it four times, so its sprites share four textures however many there are.
std::shared_ptr<Sprite> Disc(Color32 c) {
    auto t = std::make_shared<Texture>(48, 48);
    for (int y = 0; y < 48; ++y)
        for (int x = 0; x < 48; ++x) {
            // The centre of a 48-pixel side lies between pixels 23 and 24, hence 23.5. In row 23,
            // column 0 gives 552.25 + 0.25, not below 529, and stays unset; column 1 gives 506.25
            // + 0.25 and is set. The disc so keeps a one-pixel margin on each side.
            float dx = x - 23.5f, dy = y - 23.5f;
            if (dx * dx + dy * dy < 23 * 23) t->SetPixel(x, y, c);
        }
    t->Apply();
    return Sprite::Create(t, 60);
}

// The benchmark's Runtime must exist before this call. Only the sprites draw random numbers, from
// a fixed seed, so their places are the same in each run and for any number of labels or any
// scale.
void BuildScene(int sprites, int labels, float spriteScale = 1) {
    Screen::SetResolution(1080, 1920);
    auto* camGo = GameObject::Create("Camera");
    camGo->transform()->SetPosition({0, 0, -10});
    auto* cam = camGo->AddComponent<Camera>();
    cam->SetOrthographicSize(16);
    std::shared_ptr<Sprite> kinds[4] = {Disc({240, 160, 70}), Disc({150, 150, 165}), Disc({90, 180, 120}), Disc({200, 90, 120})};
    unsigned seed = 12345;
    // Unsigned arithmetic wraps modulo 2^32, which the generator relies on. Dropping the low 8
    // bits leaves 24, which a float holds exactly, so the result is at least 0 and stays below 1.
    // From seed 12345 the first value is about 0.0204.
    auto next = [&] {
        seed = seed * 1664525u + 1013904223u;
        return (seed >> 8) / 16777216.0f;
    };
    for (int i = 0; i < sprites; ++i) {
        auto* go = GameObject::Create("Sprite");
        // Braces fix the evaluation order from left to right: x takes the first number and y the
        // second. The first sprite's x is 0.0204 * 18 - 9, about -8.63. The 18 x 32 spread has the
        // same proportions as the 1080 x 1920 screen.
        go->transform()->SetPosition({next() * 18 - 9, next() * 32 - 16, 0});
        go->transform()->SetLocalScale({spriteScale, spriteScale, 1});
        auto* sr = go->AddComponent<SpriteRenderer>();
        sr->SetSprite(kinds[i % 4]);
        // Since 4 and 7 share no factor, all 28 pairs of texture and order occur, and each sorting
        // order mixes the four textures. Sprites 1 and 5 share a texture but have orders 1 and 5.
        sr->SetSortingOrder(i % 7);
    }
    auto* canvasGo = GameObject::CreateUI("Canvas");
    canvasGo->AddComponent<Canvas>();
    canvasGo->AddComponent<CanvasScaler>();
    for (int i = 0; i < labels; ++i) {
        auto* go = GameObject::CreateUI("Label", canvasGo->transform());
        auto* rt = go->rectTransform();
        rt->SetAnchorMin({0, 0});
        rt->SetAnchorMax({0, 0});
        rt->SetSizeDelta({340, 48});
        // Three columns 350 apart leave 10 between labels 340 wide. Rows are 28 apart but 48 high,
        // so the boxes overlap by 20. Of 200 labels, the last (i = 199) is in column 1, row 66, at
        // (540, 1888).
        rt->SetAnchoredPosition({190.0f + (i % 3) * 350, 40.0f + (i / 3) * 28});
        auto* t = go->AddComponent<Text>();
        t->SetFontSize(28);
        t->SetText("Label " + std::to_string(i) + " <b>bold</b> <color=#FFD040>gold</color>");
    }
}

// Scene building and the first frame stay outside the timed loop. With arguments 0 and 0 the
// camera and the empty canvas remain, which gives the cost to subtract from the other cases.
void BM_OffscreenFrame(benchmark::State& state) {
    Engine::Runtime runtime;  // the engine world of this benchmark
    BuildScene(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    auto r = Renderer::CreateOffscreen(1080, 1920);
    RenderPipeline::SetPreRender(&Canvas::UpdateAllRootLayouts);
    RenderPipeline::RenderFrame(*r);  // uploads textures and lays texts out once
    for (auto _ : state) {
        RenderPipeline::RenderFrame(*r);
        benchmark::ClobberMemory();
    }
    state.counters["draw_calls"] = r->Stats().DrawCalls;
}
// The figure that counts: 2,000 sprites and 200 labels; the other two split it up.
BENCHMARK(BM_OffscreenFrame)->Args({2000, 200})->Args({2000, 0})->Args({0, 200})->Args({0, 0})
    ->Unit(benchmark::kMillisecond)->MinTime(1.0);

// The 2,000 sprites drawn at 1.5 times (range 0 / 100) their size: within twice the cost
// of BM_OffscreenFrame/2000/0.
void BM_ScaledSprites(benchmark::State& state) {
    Engine::Runtime runtime;  // the engine world of this benchmark
    // The argument is a percentage, as benchmark arguments are integers: 150 becomes 1.5. At 100
    // the scene equals that of BM_OffscreenFrame/2000/0.
    BuildScene(2000, 0, static_cast<float>(state.range(0)) / 100.0f);
    auto r = Renderer::CreateOffscreen(1080, 1920);
    RenderPipeline::SetPreRender(&Canvas::UpdateAllRootLayouts);
    RenderPipeline::RenderFrame(*r);
    for (auto _ : state) {
        RenderPipeline::RenderFrame(*r);
        benchmark::ClobberMemory();
    }
    state.counters["draw_calls"] = r->Stats().DrawCalls;
}
BENCHMARK(BM_ScaledSprites)->Arg(100)->Arg(150)->Arg(50)->Unit(benchmark::kMillisecond)->MinTime(1.0);

// A rounded frame, 9-sliced with 24-pixel borders.
std::shared_ptr<Sprite> Frame() {
    const int n = 64;
    auto t = std::make_shared<Texture>(n, n);
    for (int y = 0; y < n; ++y)
        for (int x = 0; x < n; ++x) {
            // How far the pixel's centre lies outside the core from 20 to 44, or 0 within it: 19.5
            // for x = 0 and for x = 63, 0 for x = 30.
            float dx = std::max({0.0f, 20 - x - 0.5f, x + 0.5f - (n - 20)});
            float dy = std::max({0.0f, 20 - y - 0.5f, y + 0.5f - (n - 20)});
            // Distance from the core gives a corner radius of about 20 with a soft edge one pixel
            // wide. Pixel (0, 30) is 19.5 away and opaque; (6, 5) is about 19.81 away, so its
            // alpha is 0.69, stored as 175; (0, 0) is 27.6 away and clear.
            float a = std::clamp(20.5f - std::sqrt(dx * dx + dy * dy), 0.0f, 1.0f);
            t->SetPixel(x, y, Color32(230, 230, 240, static_cast<std::uint8_t>(a * 255)));
        }
    t->Apply();
    // The borders of 24 must exceed the radius of 20, so that the curves stay in the corner slices
    // and the stretched parts have straight edges. They leave a middle of 16 x 16.
    return Sprite::Create(t, Rect(0, 0, n, n), {0.5f, 0.5f}, 100, Vector4{24, 24, 24, 24});
}

// 300 nine-sliced images (3 columns of 100 rows of 340 x 17 to 340 x 96) on the canvas.
void BM_NineSlicedImages(benchmark::State& state) {
    Engine::Runtime runtime;  // the engine world of this benchmark
    Screen::SetResolution(1080, 1920);
    auto frame = Frame();
    auto* canvasGo = GameObject::CreateUI("Canvas");
    canvasGo->AddComponent<Canvas>();
    canvasGo->AddComponent<CanvasScaler>();
    for (int i = 0; i < 300; ++i) {
        auto* go = GameObject::CreateUI("Row", canvasGo->transform());
        auto* rt = go->rectTransform();
        rt->SetAnchorMin({0, 0});
        rt->SetAnchorMax({0, 0});
        // Heights go from 48 to 96 in steps of 8. Rows are only 18.5 apart, so neighbours in a
        // column overlap.
        rt->SetSizeDelta({340, 48.0f + (i % 7) * 8});
        rt->SetAnchoredPosition({190.0f + (i % 3) * 350, 40.0f + (i / 3) * 18.5f});
        auto* img = go->AddComponent<Image>();
        img->SetSprite(frame);
        img->SetType(Image::Type::Sliced);
        // Neighbours in a column are 3 apart in i, an odd step, so the two tints alternate down
        // each column too.
        img->SetColor(i % 2 ? Color(0.93f, 0.95f, 1) : Color(1, 0.95f, 0.9f));
    }
    auto r = Renderer::CreateOffscreen(1080, 1920);
    RenderPipeline::SetPreRender(&Canvas::UpdateAllRootLayouts);
    RenderPipeline::RenderFrame(*r);
    for (auto _ : state) {
        RenderPipeline::RenderFrame(*r);
        benchmark::ClobberMemory();
    }
    state.counters["draw_calls"] = r->Stats().DrawCalls;
}
BENCHMARK(BM_NineSlicedImages)->Unit(benchmark::kMillisecond)->MinTime(1.0);

// The demonstration scene, one frame at 1080 x 1920 (under 8 ms), in the window's
// 540 x 960 (everything drawn at half size) and at other window scales.
void BM_DemoSceneFrame(benchmark::State& state) {
    Engine::Runtime runtime;  // the engine world of this benchmark
    const int w = static_cast<int>(state.range(0)), h = static_cast<int>(state.range(1));
    // Screen and renderer must get the same size, and before the scene loads.
    Screen::SetResolution(w, h);
    auto r = Renderer::CreateOffscreen(w, h);
    RenderPipeline::SetPreRender(&Canvas::UpdateAllRootLayouts);
    DemoScene::Register();
    SceneManager::LoadScene(DemoScene::Name);
    RenderPipeline::RenderFrame(*r);
    // Taken after the first frame, so that the difference below counts only what the timed frames
    // resampled. A first count of 12 and a final count of 12 would give 0.
    const int firstFrameResamples = r->ScaledCacheStats().Resamples;
    for (auto _ : state) {
        RenderPipeline::RenderFrame(*r);
        benchmark::ClobberMemory();
    }
    state.counters["draw_calls"] = r->Stats().DrawCalls;
    state.counters["resampled_first_frame"] = firstFrameResamples;
    state.counters["resampled_after"] = r->ScaledCacheStats().Resamples - firstFrameResamples;
}
// All four sizes keep the 9:16 shape; relative to 1080 x 1920 their scales are 1, 0.5, 0.75 and
// about 1.33.
BENCHMARK(BM_DemoSceneFrame)->Args({1080, 1920})->Args({540, 960})->Args({810, 1440})->Args({1440, 2560})->Unit(benchmark::kMillisecond)->MinTime(1.0);

}  // namespace
