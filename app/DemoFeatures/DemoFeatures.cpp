/*
 * Assembles enough of the game to open one of three popups on a made-up player record. Install
 * sets up the container and the popup framework, fills the record through a real transaction,
 * binds the services, registers the popups and finally opens the chosen one. What has to outlive
 * Install is kept in a per-runtime state, and Shutdown takes it down in dependency order. Install
 * replaces that state without disposing of the old one, so call Shutdown between two Installs.
 */
#include "DemoFeatures/DemoFeatures.h"

#include <memory>

#include "Framework/TransactionNotifier.h"
#include "FrameworkScene/Noticer.h"
#include "FrameworkScene/PopupOpener.h"
#include "FrameworkScene/SystemContainer.h"
#include "GameBase/PencilUpdateFlag.h"
#include "GameBase/SaveFlag.h"
#include "GameData/Tables.h"
#include "GameFeature.Achievement/AchievementChecker.h"
#include "GameFeature.Achievement/AchievementFulfillCheckDaemon.h"
#include "GameFeature.Achievement/AchievementTemplates.h"
#include "GameFeature.Achievement/AchievementToastDaemon.h"
#include "GameFeature.Achievement/AchievementToastLock.h"
#include "GameFeature.Achievement/FulfilledAchievementStorage.h"
#include "GameFeature.Album/AlbumServant.h"
#include "GameFeature.Album/AlbumTemplates.h"
#include "GameFeature.Settings/SettingsServant.h"
#include "GameFeature.Settings/SettingsTemplates.h"
#include "GameModels/UserData.h"
#include "GameServices/Commands.h"
#include "GameServices/SessionStore.h"
#include "GameServices/SocialPlatformManager.h"
#include "GameServices/Transactor.h"
#include "GameUIBase/FrameworkTemplates.h"
#include "Core/Chrono.h"
#include "engine/Core/FrameLoop.h"
#include "engine/Core/Runtime.h"
#include "engine/DI/DiContainer.h"
#include "engine/Scene/GameObject.h"
#include "engine/UI/EventSystem.h"

namespace App::DemoFeatures {

namespace {

// Keeps alive what Install leaves running; the two daemons in particular would be destroyed at its
// end if nothing here held them.
struct State {
    std::shared_ptr<Engine::DiContainer> container;
    std::shared_ptr<Framework::SystemContainer> system;
    std::unique_ptr<GameFeature::Achievement::AchievementFulfillCheckDaemon> watch;
    std::shared_ptr<GameFeature::Achievement::AchievementToastDaemon> toasts;
};
State& S() { return Engine::Runtime::Current().Get<State>(); }

}  // namespace

// Call this before Install, which does not reject an unknown name but opens the album for it.
bool IsKnown(const std::string& popup) { return popup == "settings" || popup == "achievements" || popup == "album"; }

void Install(const std::string& popup) {
    State& s = S();
    s.container = std::make_shared<Engine::DiContainer>();
    Framework::ProjectFrameworkInstaller project;
    s.container->Install(project);
    GameUIBase::FrameworkTemplates::CreatePopupCanvas();
    // The loaded scene may already have brought an event system, so one is added only if none is
    // current.
    if (!Engine::EventSystem::current()) Engine::GameObject::Create("EventSystem")->AddComponent<Engine::EventSystem>();
    s.system = std::make_shared<Framework::SystemContainer>();
    GameUIBase::FrameworkTemplates::Register(s.system, {});
    s.container->Install(*s.system);
    s.container->Finalize(&Engine::FrameLoop::Main());
    Framework::Noticer::Initialize();

    // A new player with two more cats (the second one a good friend) and 100 gold earned.
    auto data = GameModels::UserData::CreateNewbie(Core::StandardTime(Core::Chrono::Now()));
    // The transactor and the achievement watch below get this same notifier, which is how the
    // watch can learn of later transactions.
    auto notifier = std::make_shared<Framework::TransactionNotifier>();
    auto session = std::make_shared<GameServices::SessionStore>();
    auto flag = std::make_shared<GameBase::SaveFlag>();
    auto tx = std::make_shared<GameServices::Transactor>();
    tx->Construct(data, notifier, session, flag);
    // If the transaction cannot begin, the record stays that of a plain newcomer, and the lookup
    // of Rock below then simply finds nothing to change.
    if (tx->Begin(Framework::TransactionType::DebugAddCat)) {
        tx->AddCommand(GameServices::CatAddCommand(GameBase::CatType::Rock, Core::StandardTime(Core::Chrono::Now())));
        tx->AddCommand(GameServices::CatAddCommand(GameBase::CatType::Nerd, Core::StandardTime(Core::Chrono::Now())));
        tx->AddCommand(GameServices::GoldPlusCommand(GameBase::Gold(100)));
        tx->End();
    }
    GameModels::CatModel* rock = nullptr;
    // Set directly on the model the repository hands out, not through a transaction command.
    if (data->CatRepo->TryGet(GameBase::CatType::Rock, rock)) rock->Relationship = GameBase::Relationship::Third;
    session->CommunityVisitRewardActive = true;

    // These bindings are added after Finalize, but still before the popup is opened at the end.
    auto& c = *s.container;
    c.BindInstance(data);
    c.BindInstance(session);
    c.BindInstance(tx);
    auto pencilFlag = std::make_shared<GameBase::PencilUpdateFlag>();
    c.BindInstance(pencilFlag);

    auto checker = std::make_shared<GameFeature::Achievement::AchievementChecker>(GameData::Tables::Achievement(), data);
    // One storage is shared by the watch, the toast daemon and, through the container, whoever
    // asks for it, so they see the same fulfilled achievements. The lock is likewise shared
    // between the toast daemon and the container.
    auto storage = std::make_shared<GameFeature::Achievement::FulfilledAchievementStorage>();
    auto lock = std::make_shared<GameFeature::Achievement::AchievementToastLock>();
    c.BindInstance(checker);
    c.BindInstance(storage);
    c.BindInstance(lock);
    // Created after the set-up transaction has ended, so that transaction's notification came
    // before the watch existed.
    s.watch = std::make_unique<GameFeature::Achievement::AchievementFulfillCheckDaemon>(data->AchievementRepo, checker, storage,
                                                                                         notifier);
    s.toasts = GameFeature::Achievement::AchievementToastDaemon::Create(storage, lock, data->AchievementRepo);

    const auto& social = GameServices::SocialPlatformProvider::Instance();
    c.BindInstance(social);
    // The cast gives the pointer the interface's type, so it is bound as ISettingsServant and not
    // as the concrete class. The album servant below is treated the same way.
    c.BindInstance(std::static_pointer_cast<GameFeature::Settings::ISettingsServant>(
        std::make_shared<GameFeature::Settings::SettingsServant>(GameFeature::Settings::SettingsServant::Services{
            session, data, tx, pencilFlag, social, nullptr, nullptr})));
    // Shares the save flag with the transactor, so both report to one flag.
    c.BindInstance(std::static_pointer_cast<GameFeature::Album::IAlbumServant>(
        std::make_shared<GameFeature::Album::AlbumServant>(flag)));

    GameFeature::Settings::SettingsTemplates::Register(s.system);
    GameFeature::Achievement::AchievementTemplates::Register(s.system);
    GameFeature::Album::AlbumTemplates::Register(s.system);
    // The last branch takes whatever is left, so "album" and an unknown name both lead to
    // AlbumPopup.
    const std::string address = popup == "settings" ? "SettingsPopup" : popup == "achievements" ? "AchievementPopup" : "AlbumPopup";
    // The templates have to be registered by now. The task is not awaited: Install can return
    // before the popup has finished opening.
    s.system->PopupOpener->OpenAsync(address).Forget();
}

// The daemons go first because they work with services the container also holds; the container is
// disposed next and the system released last. The null checks make it harmless to call this twice
// or without Install.
void Shutdown() {
    State& s = S();
    if (s.toasts) s.toasts->Dispose();
    s.watch.reset();
    s.toasts.reset();
    if (s.container) s.container->Dispose();
    s.container.reset();
    s.system.reset();
}

}  // namespace App::DemoFeatures
