/*
 * Builds the popup framework in the active scene and puts a question button above it, whose press
 * starts a coroutine that waits for the answer and shows it as a notice. The container and the
 * system live in a State kept by the current runtime, which the free functions share. Install
 * fills that State, Ask reads it, and Shutdown disposes the container and empties it, after which
 * Ask does nothing.
 */
#include "DemoPopups/DemoPopups.h"

#include <memory>

#include "FrameworkScene/Audio/Taptic.h"
#include "FrameworkScene/GlobalPopups.h"
#include "FrameworkScene/Noticer.h"
#include "FrameworkScene/QuitPopupDaemon.h"
#include "FrameworkScene/SystemContainer.h"
#include "GameUIBase/FrameworkTemplates.h"
#include "GameUIBase/UiKit.h"
#include "engine/Core/FrameLoop.h"
#include "engine/Core/Runtime.h"
#include "engine/DI/DiContainer.h"
#include "engine/Scene/GameObject.h"
#include "engine/Tasks/Task.h"
#include "engine/UI/Canvas.h"
#include "engine/UI/EventSystem.h"
#include "engine/UI/Selectable.h"

namespace App::DemoPopups {

namespace {

// The demonstration's services in the current runtime.
struct State {
    std::shared_ptr<Engine::DiContainer> container;
    std::shared_ptr<Framework::SystemContainer> system;
};
State& S() { return Engine::Runtime::Current().Get<State>(); }

// The pointer is taken by value so that the coroutine's frame keeps the system alive while the
// question is open, even if Shutdown empties the state meanwhile.
Engine::Task<void> AskAndReport(std::shared_ptr<Framework::SystemContainer> system) {
    Framework::YesNoPopup& popup =
        system->GlobalPopupOpener->YesNo("A question", "Shall the cats have a nap in the sun?");
    popup.SetYesText("Yes").SetNoText("Not now");
    bool yes = co_await popup.WaitForInputAsync();
    Framework::Noticer::Show(yes ? "The cats curl up in the sun." : "The cats keep on playing.");
}

}  // namespace

void Ask() {
    if (S().system) AskAndReport(S().system).Forget();
}

void Install(float popupAnimationSeconds) {
    State& s = S();
    // A second Install in the same runtime disposes the earlier container before its pointer is
    // replaced.
    if (s.container) s.container->Dispose();
    s.container = std::make_shared<Engine::DiContainer>();
    Framework::ProjectFrameworkInstaller project;
    s.container->Install(project);

    GameUIBase::FrameworkTemplates::CreatePopupCanvas();
    // A scene that has an event system already keeps it; a second one is not added.
    if (!Engine::EventSystem::current()) Engine::GameObject::Create("EventSystem")->AddComponent<Engine::EventSystem>();
    s.system = std::make_shared<Framework::SystemContainer>();
    GameUIBase::FrameworkTemplateOptions options;
    options.popupAnimationSeconds = popupAnimationSeconds;
    GameUIBase::FrameworkTemplates::Register(s.system, options);
    s.container->Install(*s.system);
    s.container->Finalize(&Engine::FrameLoop::Main());
    Framework::Noticer::Initialize();
    Framework::QuitManager::InstallWindowCloseHandler();

    // The button, on a canvas of its own above the scene's.
    auto* canvasGo = Engine::GameObject::CreateUI("DemoPopupsCanvas");
    // Kept inactive until the end of Install, so that the quit daemon has its _system before the
    // canvas goes live.
    canvasGo->SetActive(false);
    canvasGo->SetLayer(5);
    canvasGo->AddComponent<Engine::Canvas>()->SetSortingOrder(20);
    canvasGo->AddComponent<Engine::CanvasScaler>();
    canvasGo->AddComponent<Engine::GraphicRaycaster>();
    auto* button = GameUIBase::UiKit::MakeButton("AskButton", canvasGo->transform(), {0.5f, 0}, {0, 78}, {560, 120},
                                                 GameUIBase::Palette::Lilac(), "<b>Ask the cats</b>");
    button->onClick.AddListener([] { Ask(); });
    button->gameObject()->AddComponent<Framework::UIFeedback>()->PointerClickSfxAddress = "Sfx_Button";
    auto* quit = Engine::GameObject::Create("QuitPopupDaemon", canvasGo->transform());
    quit->AddComponent<Framework::QuitPopupDaemon>()->_system = s.system;
    canvasGo->SetActive(true);
}

void Shutdown() {
    State& s = S();
    // main calls this whichever mode ran, so the container is null when Install never did.
    if (s.container) s.container->Dispose();
    s.container.reset();
    s.system.reset();
}

}  // namespace App::DemoPopups
