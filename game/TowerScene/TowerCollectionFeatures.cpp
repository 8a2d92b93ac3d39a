/*
 * Wires the tower's collection features into the scene container and onto the HUD. Install
 * registers popup templates with the system container, then binds the servants, the shared
 * achievement objects and AchievementDaemons. AchievementDaemons resolves those same achievement
 * objects when constructed, and its Initialize starts the watch and the toasts over one shared
 * storage. TowerSettingsSupportScreens serves the settings popup later, from the user data and
 * save history servant Install gave it. LoadServiceSettings and AttachHudButton use no container,
 * so neither depends on Install having run.
 */
#include "TowerScene/TowerCollectionFeatures.h"

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

#include "Framework/TransactionNotifier.h"
#include "FrameworkScene/GlobalPopups.h"
#include "FrameworkScene/SystemContainer.h"
#include "GameBase/PencilUpdateFlag.h"
#include "GameBase/SaveFlag.h"
#include "GameData/Tables.h"
#include "GameFeature.Achievement/AchievementChecker.h"
#include "GameFeature.Achievement/AchievementFulfillCheckDaemon.h"
#include "GameFeature.Achievement/AchievementPopup.h"
#include "GameFeature.Achievement/AchievementTemplates.h"
#include "GameFeature.Achievement/AchievementToastDaemon.h"
#include "GameFeature.Achievement/AchievementToastLock.h"
#include "GameFeature.Achievement/FulfilledAchievementStorage.h"
#include "GameFeature.Album/AlbumServant.h"
#include "GameFeature.Album/AlbumTemplates.h"
#include "GameFeature.DevelopersLetter/DevelopersLetterTemplates.h"
#include "GameFeature.DevelopersLetter/DevelopersLetterWidgetController.h"
#include "GameFeature.PencilStore/PencilStoreWidget.h"
#include "GameFeature.SaveHistory/SaveHistoryServant.h"
#include "GameFeature.SaveHistory/SaveHistoryTemplates.h"
#include "GameFeature.Settings/SettingsServant.h"
#include "GameFeature.Settings/SettingsTemplates.h"
#include "GameFeature.Settings/SettingsWidgetController.h"
#include "GameFeature.SkinSelector/TowerSkinWidgetController.h"
#include "GameFeature.Support/HelpMailUtils.h"
#include "GameFeature.Support/SupportSettings.h"
#include "GameFeature.SaveHistory/RecoveryDataFetcher.h"
#include "GameFeature.TowerWidgets/TowerWidgetsHooks.h"
#include "GameFeature.WaitForUpdates/WaitForUpdatesTemplates.h"
#include "GameModels/UserData.h"
#include "GameServices/ICloudSaveManager.h"
#include "GameServices/SaveSystem.h"
#include "GameServices/SessionStore.h"
#include "GameServices/SocialPlatformManager.h"
#include "GameServices/Transactor.h"
#include "engine/Scene/Transform.h"
#include "engine/DI/DiContainer.h"
#include "engine/Scene/GameObject.h"
#include "engine/UI/Selectable.h"

namespace TowerScene {

namespace {

namespace A = GameFeature::Achievement;
// Looked up inside the data folder and read by two independent loaders, so both sets of keys share
// this one file.
constexpr const char* SettingsFileName = "support.json";
using GameFeature::TowerWidgets::HudButton;

template <class T>
std::shared_ptr<T> TryGet(Engine::DiContainer& container) {
    return container.TryResolve<T>();
}

// Holds the opener for as long as the mail flow runs.
Engine::Task<void> SendHelpMailAsync(std::shared_ptr<GameModels::UserData> userData,
                                     std::shared_ptr<Framework::GlobalPopupOpener> opener) {
    // The opener is passed dereferenced, so the shared_ptr in this coroutine's frame is what keeps
    // that object alive across the suspension.
    co_await GameFeature::Support::HelpMailUtils::SendAsync(std::move(userData), *opener);
}

// The controllers that hide their target sit on its parent, which stays enabled.
Engine::GameObject* Host(Engine::GameObject* target) {
    // A root object has no parent, so the controller then lands on the target itself.
    Engine::Transform* parent = target->transform()->parent();
    return parent ? parent->gameObject() : target;
}

}  // namespace

void TowerCollectionFeatures::Install(Engine::DiContainer& container) {
    // These five services are mandatory: they come from Resolve and are used below without a null
    // test, unlike the optional ones fetched through TryGet.
    auto system = container.Resolve<Framework::SystemContainer>();
    auto userData = container.Resolve<GameModels::UserData>();
    auto session = container.Resolve<GameServices::SessionStore>();
    auto transactor = container.Resolve<GameServices::Transactor>();
    auto saveFlag = container.Resolve<GameBase::SaveFlag>();

    // The templates go to the system container, not to the scene container that receives the
    // bindings further down.
    GameFeature::Settings::SettingsTemplates::Register(system);
    A::AchievementTemplates::Register(system);
    GameFeature::Album::AlbumTemplates::Register(system);
    GameFeature::SaveHistory::SaveHistoryTemplates::Register(system);
    GameFeature::DevelopersLetter::DevelopersLetterTemplates::Register(system);
    GameFeature::WaitForUpdates::WaitForUpdatesTemplates::Register(system);

    // The achievements' checker, fulfilled set and toast lock belong to the tower's
    // achievement checking; bound here only where it has not bound them.
    if (!container.HasBinding<A::AchievementChecker>())
        container.BindInstance(std::make_shared<A::AchievementChecker>(GameData::Tables::Achievement(), userData));
    // Each type is tested on its own, so a container that already holds only the checker still
    // gets the other two. An existing instance must be reused, because a second storage would
    // separate those who mark achievements from those who read them.
    if (!container.HasBinding<A::FulfilledAchievementStorage>())
        container.BindInstance(std::make_shared<A::FulfilledAchievementStorage>());
    if (!container.HasBinding<A::AchievementToastLock>()) container.BindInstance(std::make_shared<A::AchievementToastLock>());
    // Binding the interfaces lets the container drive Initialize and Dispose. NonLazy is needed
    // because nothing here asks for the daemons, so a lazy binding would leave the watch and
    // toasts unstarted.
    container.BindInterfacesAndSelfTo<AchievementDaemons>().NonLazy();
    const auto& social = GameServices::SocialPlatformProvider::Instance();
    // The cast gives BindInstance a pointer to the interface, so the servant is bound as
    // ISettingsServant and not as its concrete class. The pencil flag and the cloud save manager
    // are optional and are passed on as TryGet returns them.
    container.BindInstance(std::static_pointer_cast<GameFeature::Settings::ISettingsServant>(
        std::make_shared<GameFeature::Settings::SettingsServant>(GameFeature::Settings::SettingsServant::Services{
            session, userData, transactor, TryGet<GameBase::PencilUpdateFlag>(container), social,
            TryGet<GameServices::ICloudSaveManager>(container), nullptr})));
    // Stays null when no SaveSystem is bound. The support screens are bound all the same, and
    // OpenSaveHistory then logs a warning and opens nothing.
    std::shared_ptr<GameFeature::SaveHistory::ISaveHistoryServant> history;
    if (container.HasBinding<GameServices::SaveSystem>())
        history = GameFeature::SaveHistory::SaveHistoryServant::FromContainer(container);
    container.BindInstance(std::static_pointer_cast<GameFeature::Settings::ISettingsSupportScreens>(
        std::make_shared<TowerSettingsSupportScreens>(system, userData, std::move(history))));
    container.BindInstance(std::static_pointer_cast<GameFeature::Album::IAlbumServant>(
        std::make_shared<GameFeature::Album::AlbumServant>(saveFlag)));
}

// A missing file is a normal case and returns silently, while an unreadable one is logged. In both
// cases neither loader runs.
void TowerCollectionFeatures::LoadServiceSettings(const std::string& dataFolder) {
    const std::string path = (std::filesystem::path(dataFolder) / SettingsFileName).string();
    if (!std::filesystem::exists(path)) return;
    // Each reads its own keys; a file with only one of them turns on only that one.
    bool hasSupport = false;
    // The parser throws on malformed or empty input, and the return in the handler keeps such a
    // file from both loaders. The stream is scoped to this block, so it is closed before they open
    // the path themselves.
    try {
        std::ifstream in(path);
        const nlohmann::json j = nlohmann::json::parse(in);
        // Valid JSON need not be an object: a file holding [] parses, leaves hasSupport false and
        // still goes on to the recovery loader, whereas {"bucket": "x"} reaches both loaders.
        hasSupport = j.is_object() && j.contains("bucket");
    } catch (const std::exception&) {
        Core::DebugLogger("TowerCollectionFeatures").Error("The service settings could not be read: " + path);
        return;
    }
    if (hasSupport) GameFeature::Support::SupportSettings::LoadFromFile(path);
    GameFeature::SaveHistory::RecoveryDataFetcher::LoadEndpointFromFile(path);
}

// Both target and button are required, even for the cases that use only the target. The badge is
// not checked and is handed to the controller as it is. Call this once per HUD button, since each
// successful call adds a controller without looking for an earlier one.
bool TowerCollectionFeatures::AttachHudButton(HudButton which, Engine::GameObject* target, Engine::GameObject* button,
                                              Engine::GameObject* badge) {
    if (!target || !button) return false;
    switch (which) {
        case HudButton::Settings: {
            // This controller goes on the target itself, not on its Host.
            auto* controller = target->AddComponent<GameFeature::Settings::SettingsWidgetController>();
            controller->_notiBadge = badge;
            return true;
        }
        case HudButton::Achievement: {
            auto* controller = Host(target)->AddComponent<A::AchievementWidgetController>();
            controller->_container = target;
            controller->_notiBadge = badge;
            // The click listener belongs to the button while the controller sits on the target's
            // host, so the two can be destroyed at different times. Capturing a Ref and testing it
            // on each click avoids calling a controller that has gone. An object without a Button
            // component gets no listener but still counts as attached.
            const Engine::Ref<A::AchievementWidgetController> ref(controller);
            if (auto* b = button->GetComponent<Engine::Button>()) b->onClick.AddListener([ref] {
                    if (ref) ref->HandleOnClick();
                });
            return true;
        }
        case HudButton::PencilStore:
            GameFeature::PencilStore::PencilStoreWidgetController::Attach(Host(target), target, button, badge);
            return true;
        case HudButton::TowerSkin:
            GameFeature::SkinSelector::TowerSkinWidgetController::Attach(Host(target), target, button, badge);
            return true;
        case HudButton::DevelopersLetter: {
            auto* controller = Host(target)->AddComponent<GameFeature::DevelopersLetter::DevelopersLetterWidgetController>();
            controller->_target = target;
            controller->_notiBadge = badge;
            return true;
        }
    }
    // Reached only by a value with no case above, as each case returns true itself.
    return false;
}

// --- achievement daemons ---

AchievementDaemons::AchievementDaemons(Engine::InjectContext& context) {
    _checker = context.Resolve<A::AchievementChecker>();
    _storage = context.Resolve<A::FulfilledAchievementStorage>();
    _lock = context.Resolve<A::AchievementToastLock>();
    _userData = context.Resolve<GameModels::UserData>();
    // The notifier stays null without a system container, and Initialize then starts neither
    // daemon.
    if (auto system = context.TryResolve<Framework::SystemContainer>()) _notifier = system->TransactionNotifier;
}

// Covers an owner that drops the object without calling Dispose; after an earlier Dispose both
// pointers are null and this does nothing.
AchievementDaemons::~AchievementDaemons() { Dispose(); }

// An existing _watch marks the daemons as running, so a repeated call changes nothing. Both
// daemons get the same storage and repository, which is how the toasts learn what the watch has
// marked.
void AchievementDaemons::Initialize() {
    if (_watch || !_notifier) return;
    _watch = std::make_unique<A::AchievementFulfillCheckDaemon>(_userData->AchievementRepo, _checker, _storage, _notifier);
    _toasts = A::AchievementToastDaemon::Create(_storage, _lock, _userData->AchievementRepo);
}

// Stops in the reverse of the starting order: the toasts that use the storage go first, then the
// watch. Resetting each pointer makes a second call harmless, which the destructor relies on.
void AchievementDaemons::Dispose() {
    if (_toasts) _toasts->Dispose();
    _toasts.reset();
    if (_watch) _watch->Dispose();
    _watch.reset();
}

// --- support screens ---

TowerSettingsSupportScreens::TowerSettingsSupportScreens(
    std::shared_ptr<Framework::SystemContainer> system, std::shared_ptr<GameModels::UserData> userData,
    std::shared_ptr<GameFeature::SaveHistory::ISaveHistoryServant> saveHistoryServant)
    : _system(std::move(system)), _userData(std::move(userData)), _saveHistoryServant(std::move(saveHistoryServant)) {}

// The argument is ignored in favour of the stored _userData, because the mail task runs on after
// this returns and needs shared ownership. The system container is held weakly, so it is locked on
// each call, and nothing is sent once it has gone.
void TowerSettingsSupportScreens::SendHelpMail(const GameModels::UserData&) {
    auto system = _system.lock();
    if (!system || !system->GlobalPopupOpener) return;
    SendHelpMailAsync(_userData, system->GlobalPopupOpener).Forget();
}

// Both a system container that has gone and a servant that Install never made end in the warning.
// Otherwise the popup opens as a detached task, and this returns before it closes.
void TowerSettingsSupportScreens::OpenSaveHistory() {
    auto system = _system.lock();
    if (!system || !_saveHistoryServant) {
        Logger.Warning("the save history has no save system in this scene");
        return;
    }
    GameFeature::SaveHistory::SaveHistoryPopupOpener::OpenAsync(system, _saveHistoryServant).Forget();
}

}  // namespace TowerScene
