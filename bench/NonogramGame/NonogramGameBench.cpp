// The puzzle's measured paths: a stroke across a 15 x 15 board with its lane checks,
// and one offscreen frame of the level screen at 15 x 15.
#include <benchmark/benchmark.h>

#include "GameFeature.NonogramGame/NonogramGameContext.h"
#include "GameFeature.NonogramGame/NonogramLevelScreen.h"
#include "GameFeature.NonogramGame/NonogramRules.h"
#include "ScreenLevels.h"
#include "engine/Core/FrameLoop.h"
#include "engine/Core/Runtime.h"
#include "engine/Core/PlayerPrefs.h"
#include "engine/Input/Input.h"
#include "engine/Input/TouchManager.h"
#include "engine/Render/RenderPipeline.h"
#include "engine/Render/Renderer.h"
#include "engine/Core/Screen.h"
#include "engine/Scene/GameObject.h"
#include "engine/Scene/SceneManager.h"
#include "engine/UI/Canvas.h"
#include "engine/UI/EventSystem.h"

using namespace GameFeature::NonogramGame;
using namespace GameBase::Nonogram;

namespace {

struct NullOutput final : INonogramRulesOutput {
    void Fill(Coord, FillState) override {}
    void PlayFadeIn(Coord, float) override {}
    void PlayClueCompleted(Lane, int) override {}
    void CompleteLane(Lane) override {}
    void PlayLaneCompleteEffect(Lane, Coord) override {}
    void PopWrongGuess(Coord, FillState) override {}
    void CancelControl() override {}
    void RenewHintFocusTimer() override {}
    void StartCompletion() override {}
};

// A filling stroke along a full 15-cell row (the row "###############"): 15 fills, each
// with its column and row checks, the last one completing the row.
void BM_StrokeAcross15x15(benchmark::State& state) {
    const LevelData level = ScreenLevels::Level(ScreenLevels::House15);
    const NonogramLevelKey key{NonogramDifficulty::Normal, NonogramLevelIndex{0}};
    GameModel fresh(key, level);
    const GameModels::GameSnapshot start = fresh.CreateSnapshot();
    NullOutput out;
    for (auto _ : state) {
        state.PauseTiming();
        GameModel model(key, level, start);
        FillWhitelist whitelist;
        GameCompleteBlockFlag block;
        NonogramEventBus bus;
        NonogramRules rules(model, whitelist, block, bus, &out);
        state.ResumeTiming();
        rules.HandleStroke(FillState::Positive, Stroke({0, 8}, LaneDirection::Right, 15));
        benchmark::DoNotOptimize(model.BoardModel.GetCells().data());
    }
}
BENCHMARK(BM_StrokeAcross15x15)->Unit(benchmark::kMicrosecond);

// One frame of the level screen at 15 x 15 drawn offscreen at the reference size, with
// a stroke each frame so that the board mesh is rebuilt. Only the bands of rows that
// changed are drawn again; bands_kept tells the share left as they were.
void BM_PuzzleScreenFrame15x15(benchmark::State& state) {
    Engine::Runtime runtime;  // the engine world of this benchmark
    Engine::PlayerPrefs::Use(std::make_shared<Engine::PreferenceStore>());
    Engine::TouchManager::Install();
    Engine::Screen::SetResolution(1080, 1920);
    Engine::RenderPipeline::SetPreRender(&Engine::Canvas::UpdateAllRootLayouts);
    auto* canvasGo = Engine::GameObject::CreateUI("LevelCanvas");
    canvasGo->SetLayer(5);
    canvasGo->AddComponent<Engine::Canvas>();
    canvasGo->AddComponent<Engine::CanvasScaler>();
    canvasGo->AddComponent<Engine::GraphicRaycaster>();
    Engine::GameObject::Create("EventSystem")->AddComponent<Engine::EventSystem>();
    NonogramLevelSetup setup;
    setup.LevelKey = {NonogramDifficulty::Normal, NonogramLevelIndex{0}};
    setup.Level = ScreenLevels::Level(ScreenLevels::House15);
    NonogramGameContext* ctx = NonogramLevelScreen::Create(canvasGo->transform(), std::move(setup));
    // Argument 1: without the two largest areas (the screen background and the board's
    // panel), to show what the fill rate of the software renderer costs.
    if (state.range(0) == 1)
        for (const char* name : {"Background", "BoardContainerPanel"})
            for (auto* t : ctx->Activity->GetComponentsInChildren<Engine::Transform>(true))
                if (t->gameObject()->GetName() == name) t->gameObject()->SetActive(false);
    auto renderer = Engine::Renderer::CreateOffscreen(1080, 1920);
    auto& loop = Engine::FrameLoop::Main();
    loop.StepFrames(3, 1.0 / 60);
    Engine::RenderPipeline::RenderFrame(*renderer);
    const int firstResamples = renderer->ScaledCacheStats().Resamples;
    int x = 0;
    double skipped = 0;
    for (auto _ : state) {
        ctx->EventBus.OnStroke.Invoke(FillState::Negative, Stroke(Coord(x % 15, 14)));
        ++x;
        loop.Step(1.0 / 60);
        if (state.range(0) == 2) renderer->ForgetDrawnFrame();
        Engine::RenderPipeline::RenderFrame(*renderer);
        const auto bands = renderer->BandStats();
        skipped += bands.Bands ? static_cast<double>(bands.BandsSkipped) / bands.Bands : 0;
    }
    state.counters["bands_kept"] = benchmark::Counter(skipped, benchmark::Counter::kAvgIterations);
    state.counters["draw_calls"] = renderer->Stats().DrawCalls;
    state.counters["resamples_per_frame"] = benchmark::Counter(
        renderer->ScaledCacheStats().Resamples - firstResamples, benchmark::Counter::kAvgIterations);
}
// Argument 2: the whole screen drawn anew each frame (the first frame of the screen, or
// everything moving), not only the bands of rows that changed.
BENCHMARK(BM_PuzzleScreenFrame15x15)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);

}  // namespace
