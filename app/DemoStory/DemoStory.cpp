/*
 * Plays a story and then a divine message, round after round, in a detached coroutine with a
 * second's pause between rounds. Install builds the framework first, since both players are made
 * from the system's services, and starts the loop last. The loop and Shutdown share the State in
 * the current runtime: each round picks the players up from it again, and the loop ends once they
 * are gone.
 */
#include "DemoStory/DemoStory.h"

#include <memory>

#include "FrameworkScene/GameObjectRegistry.h"
#include "FrameworkScene/SystemContainer.h"
#include "GameUIBase/FrameworkTemplates.h"
#include "ScenarioPlayer.Impl/DivineMessage.h"
#include "ScenarioPlayer.Impl/ScenarioPlayer.h"
#include "ScenarioPlayer.Impl/ScenarioTemplates.h"
#include "ScenarioPlayer/ScenarioLoader.h"
#include "engine/Core/FrameLoop.h"
#include "engine/Core/Runtime.h"
#include "engine/Scene/GameObject.h"
#include "engine/Tasks/FrameWaits.h"
#include "engine/UI/EventSystem.h"

namespace App::DemoStory {

namespace {

struct State {
    std::shared_ptr<Engine::DiContainer> container;
    std::shared_ptr<Framework::SystemContainer> system;
    std::shared_ptr<ScenarioPlayer::ScenarioPlayer> player;
    std::shared_ptr<ScenarioPlayer::DivineMessagePlayer> divine;
};
State& S() { return Engine::Runtime::Current().Get<State>(); }

Engine::Task<void> PlayLoop() {
    for (;;) {
        // Local copies keep both players alive across the awaits below, although Shutdown may
        // reset the state's pointers in the middle of a round.
        auto player = S().player;
        auto divine = S().divine;
        if (!player || !divine) co_return;
        // Loaded again each round, because the story is altered here and then moved into the
        // player.
        ScenarioPlayer::Scenario story = ScenarioPlayer::ScenarioLoader::Load("DEMO_STORY");
        // The zoom dialog with the first cat's room ribbon, as a mission story frames it.
        story.Commands.insert(story.Commands.begin(),
                              std::make_shared<ScenarioPlayer::DialogShowScenarioCommand>(
                                  "DialogZoom", std::nullopt,
                                  ScenarioPlayer::DialogTitleRibbonContent::CatRibbon(GameBase::CatType::Normal)));
        try {
            co_await player->PlayAsync(std::move(story));
            co_await divine->PlayAsync("The tower hums softly: every picture you finish makes it a little brighter.", true);
        } catch (const Engine::OperationCanceledException&) {
            co_return;  // skipped at shutdown
        } catch (const std::exception& e) {
            // A failed story or message is logged and the loop carries on with a new round.
            ScenarioPlayer::ScenarioPlayer::_logger.Exception(e);
        }
        // The pause follows a failed round too, so a story that fails at once is not retried in a
        // tight loop. It stands after the handlers because C++ allows no co_await inside a catch
        // block.
        co_await Engine::Delay(1.0);
    }
}

}  // namespace

void Install() {
    State& s = S();
    s.container = std::make_shared<Engine::DiContainer>();
    Framework::ProjectFrameworkInstaller project;
    s.container->Install(project);
    GameUIBase::FrameworkTemplates::CreatePopupCanvas();
    if (!Engine::EventSystem::current()) Engine::GameObject::Create("EventSystem")->AddComponent<Engine::EventSystem>();
    s.system = std::make_shared<Framework::SystemContainer>();
    GameUIBase::FrameworkTemplates::Register(s.system);
    s.container->Install(*s.system);
    s.container->Finalize(&Engine::FrameLoop::Main());
    ScenarioPlayer::ScenarioTemplates::Register();

    ScenarioPlayer::ScenarioPlayer::Dependencies d;
    d.Container = s.container;
    d.InputLock = s.system->InputLock;
    d.BackKeyInputManager = s.system->BackKeyInputManager;
    // The registry is new and made for this player, while the input lock and the back key manager
    // are the system's, which the divine player gets as well.
    d.GameObjectRegistry = std::make_shared<Framework::GameObjectRegistry>();
    d.PointerGuideFactory = s.system->PointerGuideFactory;
    d.Stage = ScenarioPlayer::ScenarioTemplates::CreateStage();
    s.player = std::make_shared<ScenarioPlayer::ScenarioPlayer>(std::move(d));
    s.divine = std::make_shared<ScenarioPlayer::DivineMessagePlayer>(s.system->InputLock, s.system->BackKeyInputManager);
    // Both players must be in the state by now: the loop ends at once if it finds either of them
    // null.
    PlayLoop().Forget();
}

void Shutdown() {
    State& s = S();
    // A playing story is skipped first, while its player and the container still exist; then the
    // players go before the container whose system they were built on. The null checks cover a run
    // in which Install was never called.
    if (s.player && s.player->IsPlaying()) s.player->Skip();
    s.player.reset();
    s.divine.reset();
    if (s.container) s.container->Dispose();
    s.container.reset();
    s.system.reset();
}

}  // namespace App::DemoStory
