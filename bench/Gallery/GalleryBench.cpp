// The level gallery's measured paths:
//   BM_OpenGallery          making the popup from its template, its first frame (the
//                           lobby loads its rows and pictures) and drawing that frame
//                           offscreen; the goal is under 50 ms
//   BM_ScrollEveryTheme     the lobby scrolled from the first theme to the last and back,
//                           a quarter row per frame, drawn offscreen (argument 1) or not
//                           (0); counters: resident memory before and after
//                           (rss_growth_mib, goal within 10 MiB; rss_growth_trimmed_mib the
//                           same after giving the allocator's free memory back), the time of
//                           one frame without drawing (logic_ms) and with it (frame_ms), and
//                           the renderer's resampled-copy cache (resamples, scaled_cache_mib)
#include <benchmark/benchmark.h>

#include <malloc.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

#include "Core/StandardTime.h"
#include "Framework/TransactionNotifier.h"
#include "GameBase/Nonogram/NonogramThemeCollection.h"
#include "GameBase/SaveFlag.h"
#include "GameData/Tables.h"
#include "GameFeature.NonogramGallery/NonogramGalleryContext.h"
#include "GameFeature.NonogramGallery/NonogramGalleryInnerPresenter.h"
#include "GameFeature.NonogramGallery/NonogramGalleryLobbyPresenter.h"
#include "GameFeature.NonogramGallery/NonogramGalleryPresenter.h"
#include "GameFeature.NonogramGallery/NonogramGalleryTemplate.h"
#include "GameModels/UserData.h"
#include "GameServices/SessionStore.h"
#include "GameServices/Transactor.h"
#include "engine/Core/FrameLoop.h"
#include "engine/Core/PlayerPrefs.h"
#include "engine/Core/Runtime.h"
#include "engine/Core/Screen.h"
#include "engine/Input/TouchManager.h"
#include "engine/Render/RenderPipeline.h"
#include "engine/Render/Renderer.h"
#include "engine/Scene/GameObject.h"
#include "engine/Scene/Prefab.h"
#include "engine/UI/Canvas.h"
#include "engine/UI/EventSystem.h"

using namespace GameFeature::NonogramGallery;
using namespace GameBase::Nonogram;

namespace {

// Scans the Linux status file for the line that starts with VmRSS: and converts what follows. atol
// skips the blanks after the prefix and stops at the unit, so the result is in kB. It is 0 when
// the file can't be opened or has no such line, and two such zeros would show up as no growth.
long RssKb() {
    FILE* f = std::fopen("/proc/self/status", "r");
    if (!f) return 0;
    char line[256];
    long v = 0;
    while (std::fgets(line, sizeof line, f))
        if (!std::strncmp(line, "VmRSS:", 6)) v = std::atol(line + 6);
    std::fclose(f);
    return v;
}

// A canvas of the reference size, the tables and a record with every theme played, so
// that every cell shows a picture.
struct World {
    // Borrowed from the canvas object made in the constructor; Open hangs each new popup under it.
    Engine::Transform* Canvas = nullptr;
    std::shared_ptr<GameModels::UserData> Data;
    std::shared_ptr<GameServices::Transactor> Tx;

    // Needs a live Engine::Runtime, which is why both benchmarks declare the runtime first. Locals
    // are destroyed in reverse order, so the runtime also outlives this struct and the renderer.
    World() {
        Engine::PlayerPrefs::Use(std::make_shared<Engine::PreferenceStore>());
        Engine::TouchManager::Install();
        Engine::Screen::SetResolution(1080, 1920);
        Engine::RenderPipeline::SetPreRender(&Engine::Canvas::UpdateAllRootLayouts);
        GameData::Tables::Install(GameData::Tables::LoadForTests(std::string(ZEL_SOURCE_DIR) + "/assets/Addressables/Tables"));
        auto* canvasGo = Engine::GameObject::CreateUI("PopupCanvas");
        canvasGo->SetLayer(5);
        canvasGo->AddComponent<Engine::Canvas>();
        canvasGo->AddComponent<Engine::CanvasScaler>();
        canvasGo->AddComponent<Engine::GraphicRaycaster>();
        Canvas = canvasGo->transform();
        Engine::GameObject::Create("EventSystem")->AddComponent<Engine::EventSystem>();
        Data = GameModels::UserData::CreateNewbie(Core::StandardTime(1000u));
        // One completed level is recorded per theme, its first. The theme index t restarts at 0
        // for each difficulty, and FirstLevelIndex turns the pair into the level's place within
        // that difficulty.
        for (auto d : {NonogramDifficulty::Normal, NonogramDifficulty::Hard})
            for (int t = 0; t < NonogramThemeCollection::ThemeCount(d); ++t)
                Data->GetNonogramResultRepo(d).SetCompleted(
                    NonogramThemeIndexUtils::FirstLevelIndex(static_cast<NonogramThemeIndex>(t), d), 3);
        Tx = std::make_shared<GameServices::Transactor>();
        // The transactor gets the same Data object that Open gives the presenters, so both sides
        // work on one record.
        Tx->Construct(Data, std::make_shared<Framework::TransactionNotifier>(), std::make_shared<GameServices::SessionStore>(),
                      std::make_shared<GameBase::SaveFlag>());
    }

    Engine::GameObject* Open() {
        // The callback fills by hand the fields the popup's parts depend on. The presenter, the
        // lobby and the inner presenter each have their own _userData, so each one is set, and all
        // of them share this World's record. A new dependency in any of these classes has to be
        // added here too.
        return Engine::Instantiate(NonogramGalleryTemplate::Prefab(), Canvas, [&](Engine::GameObject& root) {
            root.GetComponent<NonogramGalleryContext>()->EventLogger.emplace(*Data);
            auto* presenter = root.GetComponent<NonogramGalleryPresenter>();
            presenter->_userData = Data;
            presenter->_lobby->_userData = Data;
            presenter->_lobby->_transactor = Tx;
            presenter->_inner->_userData = Data;
        });
    }
};

// One iteration is one opening. The renderer is made once, outside the loop, so whatever it keeps
// between frames carries over from one opening to the next.
void BM_OpenGallery(benchmark::State& state) {
    Engine::Runtime runtime;
    World world;
    auto renderer = Engine::Renderer::CreateOffscreen(1080, 1920);
    auto& loop = Engine::FrameLoop::Main();
    for (auto _ : state) {
        Engine::GameObject* popup = world.Open();
        loop.Step(1.0 / 60);
        Engine::RenderPipeline::RenderFrame(*renderer);
        // Closing is kept out of the result: the clock stops before Destroy, and the frame after
        // it also runs untimed. Without that frame, work left over from the old popup could fall
        // into the next opening's time.
        state.PauseTiming();
        Engine::Destroy(popup);
        loop.Step(1.0 / 60);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_OpenGallery)->Unit(benchmark::kMillisecond);

// One iteration is the whole trip there and back, so the time the library reports is for the trip;
// the cost of a single frame is found only in the counters. The popup stays open throughout, which
// keeps the lobby pointer valid.
void BM_ScrollEveryTheme(benchmark::State& state) {
    Engine::Runtime runtime;
    World world;
    auto renderer = Engine::Renderer::CreateOffscreen(1080, 1920);
    auto& loop = Engine::FrameLoop::Main();
    Engine::GameObject* popup = world.Open();
    // These frames and the draw below come before the first memory reading, so the cost of the
    // first load and the first picture copies is not counted as growth.
    loop.StepFrames(2, 1.0 / 60);
    auto* lobby = popup->GetComponent<NonogramGalleryPresenter>()->_lobby;
    Engine::RenderPipeline::RenderFrame(*renderer);
    const long before = RssKb();
    const int resamplesBefore = renderer->ScaledCacheStats().Resamples;
    double logicSeconds = 0, frameSeconds = 0;
    long frames = 0;
    for (auto _ : state) {
        for (float direction : {0.25f, -0.25f}) {
            // A start value that differs from the real position, so that the loop is entered in
            // both directions.
            float last = -1;
            // The end of the list shows itself when a scroll and a frame leave ContentY exactly
            // where it was. That last, motionless frame is timed and counted as well, once per
            // direction.
            while (lobby->ContentY() != last) {
                last = lobby->ContentY();
                lobby->ScrollBy(direction);
                // The clock starts after ScrollBy, so logic_ms holds the frame step but not the
                // scroll call itself.
                const auto t0 = std::chrono::steady_clock::now();
                loop.Step(1.0 / 60);
                const auto t1 = std::chrono::steady_clock::now();
                if (state.range(0)) Engine::RenderPipeline::RenderFrame(*renderer);
                const auto t2 = std::chrono::steady_clock::now();
                logicSeconds += std::chrono::duration<double>(t1 - t0).count();
                // Measured from t0, so it includes the logic time. With argument 0 nothing happens
                // between t1 and t2, and frame_ms comes out almost equal to logic_ms.
                frameSeconds += std::chrono::duration<double>(t2 - t0).count();
                ++frames;
            }
        }
    }
    // Must be read before malloc_trim: the trim hands free heap pages back to the system, and a
    // later reading would hide what the allocator was still holding.
    const long after = RssKb();
    malloc_trim(0);
    const long trimmed = RssKb();
    state.counters["rss_growth_trimmed_mib"] = static_cast<double>(trimmed - before) / 1024.0;
    // Only copies made while scrolling are counted, as the first draw's are subtracted. The cache
    // size below is the total at the end, not a difference.
    state.counters["resamples"] = renderer->ScaledCacheStats().Resamples - resamplesBefore;
    state.counters["scaled_cache_mib"] = static_cast<double>(renderer->ScaledCacheStats().Bytes) / (1024.0 * 1024.0);
    state.counters["rss_before_mib"] = static_cast<double>(before) / 1024.0;
    // kB divided by 1024 gives MiB: a rise from 204800 to 207872 kB is reported as 3. The value is
    // negative if memory shrank.
    state.counters["rss_growth_mib"] = static_cast<double>(after - before) / 1024.0;
    state.counters["logic_ms"] = frames ? logicSeconds * 1000.0 / static_cast<double>(frames) : 0;
    state.counters["frame_ms"] = frames ? frameSeconds * 1000.0 / static_cast<double>(frames) : 0;
    state.counters["frames"] = static_cast<double>(frames);
}
// The iteration count is fixed, so the memory growth is always that of three round trips and stays
// comparable between runs.
BENCHMARK(BM_ScrollEveryTheme)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
