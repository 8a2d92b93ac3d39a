// The UI atlas loaded from the built resources (read, PNG decode, sprite list), and
// one offscreen frame at 1080 x 1920 of 500 nine-sliced kit panels: button-sized ones
// (100-200 x 80-150, second argument 0) or popup-sized ones (160-520 x 130-330, 1).
// Panels overlap: those drawn later hide what their opaque middles cover.
#include <benchmark/benchmark.h>

#include <optional>

#include "engine/Core/Runtime.h"

#include "engine/Render/RenderPipeline.h"
#include "engine/Render/Renderer.h"
#include "engine/Core/Screen.h"
#include "engine/Render/SpriteAtlas.h"
#include "engine/Scene/GameObject.h"
#include "engine/Scene/RectTransform.h"
#include "engine/Scene/SceneManager.h"
#include "engine/UI/Canvas.h"
#include "engine/UI/Graphic.h"

using namespace Engine;

namespace {

void BM_LoadUiAtlas(benchmark::State& state) {
    std::optional<Engine::Runtime> runtime;
    for (auto _ : state) {
        // A fresh engine world each time, so that the atlas is loaded again.
        state.PauseTiming();
        runtime.reset();
        runtime.emplace();
        state.ResumeTiming();
        auto atlas = SpriteAtlas::Get("UI");
        if (!atlas) {
            state.SkipWithError("no UI atlas: build the ArtResources target");
            return;
        }
        benchmark::DoNotOptimize(atlas.get());
    }
}
BENCHMARK(BM_LoadUiAtlas)->Unit(benchmark::kMillisecond);

void BM_NineSlicedPanels(benchmark::State& state) {
    Engine::Runtime runtime;  // the engine world of this benchmark
    Screen::SetResolution(1080, 1920);
    auto atlas = SpriteAtlas::Get("UI");
    if (!atlas) {
        state.SkipWithError("no UI atlas: build the ArtResources target");
        return;
    }
    const char* kinds[] = {"popup_frame", "button_large", "button_medium", "toast", "panel_inner"};
    auto* canvasGo = GameObject::CreateUI("Canvas");
    canvasGo->AddComponent<Canvas>();
    canvasGo->AddComponent<CanvasScaler>();
    unsigned seed = 2024;
    auto next = [&] {
        seed = seed * 1664525u + 1013904223u;
        return (seed >> 8) / 16777216.0f;
    };
    const int panels = static_cast<int>(state.range(0));
    for (int i = 0; i < panels; ++i) {
        auto* go = GameObject::CreateUI("Panel", canvasGo->transform());
        auto* rt = go->rectTransform();
        rt->SetAnchorMin({0, 0});
        rt->SetAnchorMax({0, 0});
        const bool large = state.range(1) != 0;
        rt->SetSizeDelta(large ? Vector2{160 + next() * 360, 130 + next() * 200} : Vector2{100 + next() * 100, 80 + next() * 70});
        rt->SetAnchoredPosition({next() * 1080, next() * 1920});
        auto* image = go->AddComponent<Image>();
        image->SetSprite(atlas->GetSprite(kinds[i % 5]));
        image->SetType(Image::Type::Sliced);
        image->SetRaycastTarget(false);
    }
    auto r = Renderer::CreateOffscreen(1080, 1920);
    RenderPipeline::SetPreRender(&Canvas::UpdateAllRootLayouts);
    RenderPipeline::RenderFrame(*r);  // uploads the atlas and builds the meshes once
    r->Flush();
    const bool whole = state.range(2) != 0;
    for (auto _ : state) {
        if (whole) r->ForgetDrawnFrame();
        RenderPipeline::RenderFrame(*r);
        r->Flush();
        benchmark::ClobberMemory();
    }
    state.counters["draw_calls"] = r->Stats().DrawCalls;
    state.counters["bands_kept"] = r->BandStats().BandsSkipped;
}
// Third argument 1: every panel drawn anew each frame (what drawing them costs); 0: the
// frame repeats the last one, whose bands of rows are kept as they were.
BENCHMARK(BM_NineSlicedPanels)->Args({500, 0, 1})->Args({500, 1, 1})->Args({500, 0, 0})->Args({500, 1, 0})
    ->Unit(benchmark::kMillisecond);

}  // namespace
