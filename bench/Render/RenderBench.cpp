// One offscreen frame at 1080 x 1920 of 2,000 sprites and 200 text labels.
#include <benchmark/benchmark.h>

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
#include "engine/UI/Text.h"
#include "engine/Core/Runtime.h"

using namespace Engine;

namespace {

std::shared_ptr<Sprite> Disc(Color32 c) {
    auto t = std::make_shared<Texture>(48, 48);
    for (int y = 0; y < 48; ++y)
        for (int x = 0; x < 48; ++x) {
            float dx = x - 23.5f, dy = y - 23.5f;
            if (dx * dx + dy * dy < 23 * 23) t->SetPixel(x, y, c);
        }
    t->Apply();
    return Sprite::Create(t, 60);
}

void BuildScene(int sprites, int labels) {
    Screen::SetResolution(1080, 1920);
    auto* camGo = GameObject::Create("Camera");
    camGo->transform()->SetPosition({0, 0, -10});
    auto* cam = camGo->AddComponent<Camera>();
    cam->SetOrthographicSize(16);
    std::shared_ptr<Sprite> kinds[4] = {Disc({240, 160, 70}), Disc({150, 150, 165}), Disc({90, 180, 120}), Disc({200, 90, 120})};
    unsigned seed = 12345;
    auto next = [&] {
        seed = seed * 1664525u + 1013904223u;
        return (seed >> 8) / 16777216.0f;
    };
    for (int i = 0; i < sprites; ++i) {
        auto* go = GameObject::Create("Sprite");
        go->transform()->SetPosition({next() * 18 - 9, next() * 32 - 16, 0});
        auto* sr = go->AddComponent<SpriteRenderer>();
        sr->SetSprite(kinds[i % 4]);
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
        rt->SetAnchoredPosition({190.0f + (i % 3) * 350, 40.0f + (i / 3) * 28});
        auto* t = go->AddComponent<Text>();
        t->SetFontSize(28);
        t->SetText("Label " + std::to_string(i) + " <b>bold</b> <color=#FFD040>gold</color>");
    }
}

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

}  // namespace
