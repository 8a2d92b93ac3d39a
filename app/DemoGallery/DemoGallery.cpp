/*
 * Opens the nonogram gallery popup on a sample record, without the rest of the game. SampleRecord
 * fills in the results, Install builds the container and framework around them, and the event bus
 * gets handlers that answer play requests with a toast. The bindings are made before the container
 * is finalized, and the popup opens last. The container, system and opener stay in a per-runtime
 * state until Shutdown releases them.
 */
#include "DemoGallery/DemoGallery.h"

#include <algorithm>
#include <memory>
#include <string>

#include "Core/StandardTime.h"
#include "Framework/ITransactor.h"
#include "Framework/TransactionNotifier.h"
#include "FrameworkScene/Noticer.h"
#include "FrameworkScene/SystemContainer.h"
#include "GameBase/Nonogram/NonogramThemeCollection.h"
#include "GameBase/SaveFlag.h"
#include "GameFeature.NonogramGallery/NonogramGalleryPopupOpener.h"
#include "GameFeature.NonogramGallery/NonogramGalleryRules.h"
#include "GameFeature.NonogramGallery/NonogramGalleryTemplate.h"
#include "GameModels/UserData.h"
#include "GameServices/GameEventBus.h"
#include "GameServices/SessionStore.h"
#include "GameServices/Transactor.h"
#include "GameUIBase/FrameworkTemplates.h"
#include "engine/Core/FrameLoop.h"
#include "engine/Core/Runtime.h"
#include "engine/DI/DiContainer.h"
#include "engine/Scene/GameObject.h"
#include "engine/Tasks/Tasks.h"
#include "engine/UI/EventSystem.h"

namespace App::DemoGallery {

namespace {

using namespace GameBase::Nonogram;
using GameFeature::NonogramGallery::NonogramGalleryRules;

struct State {
    std::shared_ptr<Engine::DiContainer> container;
    std::shared_ptr<Framework::SystemContainer> system;
    std::shared_ptr<GameFeature::NonogramGallery::NonogramGalleryPopupOpener> opener;
};
State& S() { return Engine::Runtime::Current().Get<State>(); }

// A record part-way through the catalogue: the first Normal themes played, the first
// of them finished with its reward not yet claimed.
std::shared_ptr<GameModels::UserData> SampleRecord() {
    // A fixed time instead of the clock, so the newcomer's record is created with the same time on
    // each run.
    auto data = GameModels::UserData::CreateNewbie(Core::StandardTime(1000u));
    auto& normal = data->GetNonogramResultRepo(NonogramDifficulty::Normal);
    // Levels 0, 4 and 8 get the result 2 and the other nine get 3.
    for (int level = 0; level < 12; ++level) normal.SetCompleted(static_cast<NonogramLevelIndex>(level), level % 4 == 0 ? 2 : 3);
    // Continues up to index 112, as 12 * 9 + 5 is 113, with results cycling through 1, 2 and 3:
    // level 12 gets 1, level 13 gets 2 and level 14 gets 3.
    for (int level = 12; level < 12 * 9 + 5; ++level) normal.SetCompleted(static_cast<NonogramLevelIndex>(level), 1 + level % 3);
    // The index just after the last completed level. It has to change together with the loop's
    // bound, or progress and results disagree. The Hard levels below follow the same rule with 3.
    data->NonogramProgress->NormalLevel = static_cast<NonogramLevelIndex>(12 * 9 + 5);
    data->NotiBadgeRegistry->Mark(NonogramGalleryRules::ThemeDoneBadge(NonogramThemeCollection::ToKey(NonogramThemeIndex::First, NonogramDifficulty::Normal)));
    auto& hard = data->GetNonogramResultRepo(NonogramDifficulty::Hard);
    for (int level = 0; level < 3; ++level) hard.SetCompleted(static_cast<NonogramLevelIndex>(level), 3);
    data->NonogramProgress->HardLevel = static_cast<NonogramLevelIndex>(3);
    return data;
}

}  // namespace

void Install(int themeKey, int level) {
    State& s = S();
    s.container = std::make_shared<Engine::DiContainer>();
    Framework::ProjectFrameworkInstaller project;
    s.container->Install(project);
    GameUIBase::FrameworkTemplates::CreatePopupCanvas();
    // An event system from the scene already loaded is reused; one is created only when none is
    // current.
    if (!Engine::EventSystem::current()) Engine::GameObject::Create("EventSystem")->AddComponent<Engine::EventSystem>();
    s.system = std::make_shared<Framework::SystemContainer>();
    GameUIBase::FrameworkTemplates::Register(s.system);
    s.container->Install(*s.system);

    auto data = SampleRecord();
    auto transactor = std::make_shared<GameServices::Transactor>();
    // The transactor reports to the system's own notifier, while the session store and save flag
    // are made just for it.
    transactor->Construct(data, s.system->TransactionNotifier, std::make_shared<GameServices::SessionStore>(),
                          std::make_shared<GameBase::SaveFlag>());
    auto bus = std::make_shared<GameServices::GameEventBus>();
    // The handlers capture nothing, so they can run long after Install has returned. This one
    // returns nullopt because no level starts and there is nothing to wait for.
    bus->RequestNonogramPlayLevel = [](NonogramLevelKey key) -> GameServices::GameEventBus::OptionalTask {
        Framework::Noticer::Show("The level " + key.ToString() + " would start here.");
        return std::nullopt;
    };
    bus->RequestNonogramReplayLevel = [](NonogramLevelKey key) {
        Framework::Noticer::Show("The level " + key.ToString() + " would be replayed here.");
        // The replay request must return a task, so the caller gets one that is already complete.
        return Engine::Tasks::CompletedTask();
    };
    s.container->BindInstance(data);
    // Bound under the interface, so it is found by those asking for ITransactor.
    s.container->Bind<Framework::ITransactor>().FromInstance(transactor);
    s.container->BindInstance(bus);
    s.container->Finalize(&Engine::FrameLoop::Main());
    Framework::Noticer::Initialize();

    GameFeature::NonogramGallery::NonogramGalleryTemplate::Register();
    s.opener = std::make_shared<GameFeature::NonogramGallery::NonogramGalleryPopupOpener>(
        s.container, data, s.system->PopupOpener, nullptr);
    // Stays empty for a themeKey of zero or less, which opens the lobby and ignores level.
    std::optional<NonogramThemeLevelKey> at;
    if (themeKey > 0) {
        const auto theme = static_cast<NonogramThemeKey>(themeKey);
        // Levels count from 1 here and from 0 in the key. In a theme of 12 levels, 20 becomes 12
        // and then index 11, while 0 becomes 1 and then index 0. The theme must have at least one
        // level, because clamp needs an upper bound not below the lower.
        level = std::clamp(level, 1, NonogramThemeKeyUtils::LevelCount(theme));
        at = NonogramThemeLevelKey{theme, NonogramThemeLevelUtils::FromIndex(level - 1)};
    }
    s.opener->Open(GameFeature::NonogramGallery::NonogramGalleryTemplate::Prefab(), at);
}

// The opener was given the container, so it is released before the container is disposed. The null
// check allows a call without Install, or a second one.
void Shutdown() {
    State& s = S();
    s.opener.reset();
    if (s.container) s.container->Dispose();
    s.container.reset();
    s.system.reset();
}

}  // namespace App::DemoGallery
