// Frame-time costs of the popup framework: opening and closing the shared Yes/No popup
// with its animation skipped (one frame included, in which the closed popup and its
// container go), and routing the back key through 1,000 receivers.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "FrameworkScene/BackKeyInputManager.h"
#include "Framework/BackKeyLock.h"
#include "FrameworkScene/GlobalPopups.h"
#include "FrameworkScene/SystemContainer.h"
#include "GameUIBase/FrameworkTemplates.h"
#include "engine/Core/FrameLoop.h"
#include "engine/Core/PlayerPrefs.h"
#include "engine/Core/Runtime.h"
#include "engine/DI/DiContainer.h"
#include "engine/Core/Screen.h"
#include "engine/Scene/GameObject.h"
#include "engine/UI/EventSystem.h"

namespace {

void OpenAndCloseYesNoPopup(benchmark::State& state) {
    Engine::Runtime runtime;  // the engine world of this benchmark
    Engine::PlayerPrefs::Use(std::make_shared<Engine::PreferenceStore>());
    Engine::Screen::SetResolution(1080, 1920);
    auto container = std::make_shared<Engine::DiContainer>();
    Framework::ProjectFrameworkInstaller project;
    container->Install(project);
    GameUIBase::FrameworkTemplates::CreatePopupCanvas();
    Engine::GameObject::Create("EventSystem")->AddComponent<Engine::EventSystem>();
    auto system = std::make_shared<Framework::SystemContainer>();
    GameUIBase::FrameworkTemplateOptions options;
    options.popupAnimationSeconds = 0;
    GameUIBase::FrameworkTemplates::Register(system, options);
    container->Install(*system);
    container->Finalize(&Engine::FrameLoop::Main());
    auto& loop = Engine::FrameLoop::Main();
    // Warm: the kept instance and a pooled blocker exist.
    system->GlobalPopupOpener->YesNo("t", "c").HandleClickNo();
    loop.StepFrames(30, 1.0 / 60);
    for (auto _ : state) {
        Framework::YesNoPopup& popup = system->GlobalPopupOpener->YesNo("Title", "Content");
        popup.HandleClickNo();
        loop.Step(1.0 / 60);
    }
    container->Dispose();
}
BENCHMARK(OpenAndCloseYesNoPopup)->Unit(benchmark::kMicrosecond);

struct Declines final : Framework::IBackKeyDelegate {
    bool Invoke() override {
        benchmark::DoNotOptimize(this);
        return false;
    }
};
struct Consumes final : Framework::IBackKeyDelegate {
    bool Invoke() override { return true; }
};

void RouteBackKeyThroughAThousandHandlers(benchmark::State& state) {
    Framework::BackKeyLock lock;
    Framework::BackKeyInputManager manager(lock);
    std::vector<Declines> declining(999);
    Consumes last;
    manager.Add(&last, 1000);
    for (std::size_t i = 0; i < declining.size(); ++i) manager.Add(&declining[i], static_cast<int>(i % 200) - 100);
    for (auto _ : state) manager.Invoke();
}
BENCHMARK(RouteBackKeyThroughAThousandHandlers)->Unit(benchmark::kMicrosecond);

}  // namespace
