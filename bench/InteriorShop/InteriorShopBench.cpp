// The interior shop's list of 64 interiors scrolled across and back, a frame at a time:
//   BM_ScrollInteriorList/0   the frame's logic only (the list's culling and cell fills)
//   BM_ScrollInteriorList/1   the same frame drawn offscreen
// Counters: frame_ms, one frame (the goal is under 16.7 ms, 60 frames per second), and
// cells_shown, the cells alive at the end (the pool stays that small).
#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "CoreScene/ListView.h"
#include "GameData/Tables.h"
#include "GameFeature.InteriorShop/InteriorCollectionModel.h"
#include "GameFeature.InteriorShop/InteriorCollectionView.h"
#include "GameUIBase/UiKit.h"
#include "engine/Core/FrameLoop.h"
#include "engine/Core/PlayerPrefs.h"
#include "engine/Core/Runtime.h"
#include "engine/Core/Screen.h"
#include "engine/Input/TouchManager.h"
#include "engine/Render/RenderPipeline.h"
#include "engine/Render/Renderer.h"
#include "engine/Scene/GameObject.h"
#include "engine/Scene/RectTransform.h"
#include "engine/UI/Canvas.h"
#include "engine/UI/EventSystem.h"
#include "engine/UI/Mask.h"
#include "engine/UI/ScrollRect.h"

using namespace GameFeature::InteriorShop;
using GameUIBase::UiKit;

namespace {

// Sets both the number of models built and the scroll distance in the benchmark, so the two can't
// drift apart.
constexpr int InteriorCount = 64;

struct World {
    // These pointers are borrowed: the objects belong to the scene, and World never frees them.
    InteriorCollectionView* View = nullptr;
    Engine::RectTransform* Content = nullptr;
    Engine::ScrollRect* Scroll = nullptr;

    World() {
        Engine::PlayerPrefs::Use(std::make_shared<Engine::PreferenceStore>());
        Engine::TouchManager::Install();
        Engine::Screen::SetResolution(1080, 1920);
        Engine::RenderPipeline::SetPreRender(&Engine::Canvas::UpdateAllRootLayouts);
        GameData::Tables::Install(GameData::Tables::LoadForTests(std::string(ZEL_SOURCE_DIR) + "/assets/Addressables/Tables"));
        auto* canvasGo = Engine::GameObject::CreateUI("Canvas");
        canvasGo->SetLayer(5);
        canvasGo->AddComponent<Engine::Canvas>();
        canvasGo->AddComponent<Engine::CanvasScaler>();
        canvasGo->AddComponent<Engine::GraphicRaycaster>();
        Engine::GameObject::Create("EventSystem")->AddComponent<Engine::EventSystem>();
        // The shop's list as its template lays it out.
        auto* scrollGo = UiKit::Box("Scroll", canvasGo->transform(), {0.5f, 0}, {0, 290}, {1040, 470});
        Scroll = scrollGo->AddComponent<Engine::ScrollRect>();
        auto* viewport = Engine::GameObject::CreateUI("Viewport", scrollGo->transform());
        UiKit::Stretch(viewport);
        viewport->AddComponent<Engine::RectMask2D>();
        auto* content = Engine::GameObject::CreateUI("Content", viewport->transform());
        Content = content->rectTransform();
        // Anchors and pivot sit at the left edge, so an anchored x of 0 shows the start of the
        // list and negative values move it towards the end. The benchmark relies on this sign.
        Content->SetAnchorMin({0, 0.5f});
        Content->SetAnchorMax({0, 0.5f});
        Content->SetPivot({0, 0.5f});
        Content->SetSizeDelta({0, 460});
        Scroll->SetViewport(viewport->rectTransform());
        Scroll->SetContent(Content);
        Scroll->horizontal = true;
        Scroll->vertical = false;
        auto* list = scrollGo->AddComponent<Core::ListView>();
        list->ScrollRect = Scroll;
        list->Content = Content;
        // The padding and the space below are repeated as plain numbers in the benchmark's span,
        // as is the box width of 1040. Change them together.
        list->PaddingStart = 10;
        list->Space = 6;
        View = scrollGo->AddComponent<InteriorCollectionView>();
        View->_listView = list;
        View->_interiorCell = [](Engine::Transform* parent) { return InteriorCell::Create(parent, nullptr); };
        // 64 interiors: the first cat's rows over and over, in every state.
        const auto& rows = GameData::Tables::Instance().Interior[GameBase::CatType::Normal];
        std::vector<InteriorModel> models;
        // The remainders mix the flags and states: interior 10 gets state 1 with both flags true,
        // interior 7 gets state 1 with both false. The table must have at least one row for this
        // cat, or the remainder by Count would divide by zero.
        for (int i = 0; i < InteriorCount; ++i)
            models.emplace_back(rows[i % rows.Count()], static_cast<GameBase::InteriorOwnState>(i % 3), i % 5 == 0, i % 2 == 0);
        // Comes last, once the view has its list and its cell maker.
        View->LoadContents(models);
    }
};

// One iteration is one frame, so a run may stop anywhere along the list. The renderer is created
// in both variants, which leaves the drawing as their only difference.
void BM_ScrollInteriorList(benchmark::State& state) {
    Engine::Runtime runtime;
    World world;
    auto renderer = Engine::Renderer::CreateOffscreen(1080, 1920);
    const bool draw = state.range(0) != 0;
    auto& loop = Engine::FrameLoop::Main();
    loop.StepFrames(2, 1.0 / 60);
    // How far the content can travel: the start padding plus 64 cells with a space after each,
    // less the visible width. If a cell were 200 wide, this would be 10 + 64 * 206 - 1040 = 12154.
    const float span = 10 + InteriorCount * (InteriorCell::Width + 6) - 1040;
    float x = 0, step = -48;  // a brisk drag: 48 units a frame
    double seconds = 0;
    long frames = 0;
    for (auto _ : state) {
        x += step;
        // Turns round at either end. Adding twice the new step undoes the overshoot and takes one
        // step back: from 0 with step 48, x becomes 48, the step flips to -48, and x ends at -48.
        // So x never leaves the range from -span to 0.
        if (x < -span || x > 0) {
            step = -step;
            x += 2 * step;
        }
        // The timed part covers moving the content, the frame step and, if asked for, the drawing.
        // The position is set directly on the content, without any touch input.
        const auto t0 = std::chrono::steady_clock::now();
        world.Content->SetAnchoredPosition({x, 0});
        loop.Step(1.0 / 60);
        if (draw) Engine::RenderPipeline::RenderFrame(*renderer);
        seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        ++frames;
    }
    state.counters["frame_ms"] = frames ? seconds * 1000 / static_cast<double>(frames) : 0;
    // Read once after the last frame, so it tells the count at the place where the run stopped,
    // not the highest one reached.
    state.counters["cells_shown"] = static_cast<double>(world.View->_listView->IterateShownItems().size());
}
BENCHMARK(BM_ScrollInteriorList)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace

