/*
 * Turns the player's record into the visibility of the HUD's widgets and forwards two button
 * clicks. Inject supplies the record, the bus and the container, and has to come before Awake and
 * OnEnable, which read them. OnEnable takes a fresh reading of the unlock rules and then hooks
 * events that patch single widgets without asking the rules again; OnDisable drops those hooks, so
 * changes made while disabled are picked up by the next reading.
 */
#include "GameFeature.TowerWidgets/TowerWidgetController.h"

#include <cmath>

#include "CoreScene/CameraRegistry.h"
#include "Framework/TransactionNotifier.h"
#include "FrameworkScene/SystemContainer.h"
#include "GameBase/TowerLayoutCalculator.h"
#include "GameFeature.TowerWidgets/HudRules.h"
#include "GameModels/CatRepo.h"
#include "GameModels/UserData.h"
#include "GameServices/GameEventBus.h"
#include "GameServices/INonogramGalleryPopupOpener.h"
#include "engine/DI/DiContainer.h"
#include "engine/Render/Camera.h"
#include "engine/Scene/GameObject.h"
#include "engine/UI/Selectable.h"

namespace GameFeature::TowerWidgets {

void TowerWidgetController::Inject(Engine::InjectContext& context) {
    _system = context.Resolve<Framework::SystemContainer>();
    _gameEventBus = context.Resolve<GameServices::GameEventBus>();
    _userData = context.Resolve<GameModels::UserData>();
    // Held weakly, so this widget does not keep the container alive; HandleClickGallery has to
    // lock it on each click.
    _diContainer = context.Container().weak_from_this();
}

// Accepts null, so plain objects left unset on the template are skipped. Buttons need their own
// check at the call, because gameObject() is read from them first.
void TowerWidgetController::Show(Engine::GameObject* go, bool on) {
    if (go) go->SetActive(on);
}

// Without a record these four answer false, so a missing record reads as locked.
bool TowerWidgetController::IsTowerLevelUnlocked() const { return _userData && HudRules::IsTowerLevelUnlocked(*_userData); }
bool TowerWidgetController::IsInteriorShopUnlocked() const { return _userData && HudRules::IsInteriorShopUnlocked(*_userData); }
bool TowerWidgetController::IsAlbumUnlocked() const { return _userData && HudRules::IsAlbumUnlocked(*_userData); }
bool TowerWidgetController::IsNonogramUnlocked() const { return _userData && HudRules::IsNonogramUnlocked(*_userData); }

void TowerWidgetController::Awake() {
    if (_interiorShopButton) _interiorShopButton->onClick.AddListener([this] { HandleClickInteriorShop(); });
    if (_galleryButton) _galleryButton->onClick.AddListener([this] { HandleClickGallery(); });
    // OnEnable does not repeat this; it only looks at whether the widget is active to decide if
    // the delivery hook is needed.
    Show(_levelWidget, IsTowerLevelUnlocked());
}

void TowerWidgetController::OnEnable() {
    // Leaving here also skips every subscription below, so without a record the widgets stay as
    // they are.
    if (!_userData) return;
    const GameModels::UserData& u = *_userData;
    if (_interiorShopButton) Show(_interiorShopButton->gameObject(), HudRules::IsInteriorShopUnlocked(u));
    Show(_interiorShopMissionFlag, u.MissionProgress->InProgress());
    if (_albumButton) Show(_albumButton->gameObject(), HudRules::IsAlbumUnlocked(u));
    Show(_albumBadge, HudRules::IsAlbumBadgeOn(u));
    if (_galleryButton) Show(_galleryButton->gameObject(), HudRules::IsGalleryUnlocked(u));
    Show(_nonogramPlayButton, HudRules::IsNonogramUnlocked(u));

    if (_system && _system->TransactionNotifier) {
        _system->TransactionNotifier->SubscribeCommand(this, Framework::CommandType::MissionStart,
                                                       Framework::TransactionNotifier::CommandChain::Plain([this] {
                                                           Show(_nonogramPlayButton, true);
                                                           Show(_interiorShopMissionFlag, true);
                                                       }),
                                                       Framework::SubscriptionLife::Of(*this));
        // Remembered so that OnDisable unsubscribes only after a subscription that was really
        // made.
        _missionStartSubscribed = true;
    }
    if (!_gameEventBus) return;
    _handleAfterCatMoveIn = BusHook::Add<GameBase::CatType>(_gameEventBus->OnAfterCatMoveIn,
                                                            [this](GameBase::CatType) { Show(_albumBadge, true); });
    _handleOnMissionComplete = BusHook::Add<GameBase::MissionKey>(_gameEventBus->OnMissionCompleted, [this](GameBase::MissionKey) {
        if (_albumButton) Show(_albumButton->gameObject(), true);
        Show(_albumBadge, true);
        Show(_interiorShopMissionFlag, false);
    });
    // Hooked only while the level widget is still hidden. The first delivery shows it and drops
    // the hook from inside its own handler. If the HUD is disabled before that, OnDisable drops
    // the hook and the next enable adds it again, since the widget is still inactive.
    if (_levelWidget && !_levelWidget->activeSelf())
        _handleBoxInteriorAddCommand = BusHook::Add<>(_gameEventBus->OnInteriorDeliveryTransition, [this] {
            Show(_levelWidget, true);
            _handleBoxInteriorAddCommand.Dispose();
        });
}

void TowerWidgetController::OnDisable() {
    if (_missionStartSubscribed && _system && _system->TransactionNotifier)
        _system->TransactionNotifier->UnsubscribeCommand(this, Framework::CommandType::MissionStart);
    // Cleared even when there was nothing to unsubscribe, so each enable starts from a clean
    // state.
    _missionStartSubscribed = false;
    _handleAfterCatMoveIn.Dispose();
    _handleOnMissionComplete.Dispose();
    _handleBoxInteriorAddCommand.Dispose();
}

std::optional<GameBase::CatType> TowerWidgetController::MostCenteredBox() const {
    if (!_userData || _userData->CatRepo->Count() == 0) return std::nullopt;
    Engine::Camera* camera = Core::CameraRegistry::World();
    // Without a world camera the height of floor 0 is used. Its distance is then 0, which no floor
    // can beat, so the first cat is returned.
    const float y = camera ? camera->transform()->position().y : GameBase::TowerLayoutCalculator::CalculateBoxWorldY(0);
    int best = 0;
    // The floor number doubles as the index into the cat repo. The strict comparison keeps the
    // lower floor on a tie: with boxes at heights 0, 10 and 20 and the camera at 15, floor 1
    // replaces floor 0 (5 against 15), and floor 2, also 5 away, does not replace it.
    for (int floor = 1; floor < _userData->CatRepo->Count(); ++floor)
        if (std::fabs(GameBase::TowerLayoutCalculator::CalculateBoxWorldY(floor) - y) <
            std::fabs(GameBase::TowerLayoutCalculator::CalculateBoxWorldY(best) - y))
            best = floor;
    return (*_userData->CatRepo)[best].Type;
}

void TowerWidgetController::HandleClickInteriorShop() {
    const std::optional<GameBase::CatType> cat = MostCenteredBox();
    // With no cats there is no floor to open the shop for, so the click does nothing.
    if (!cat || !_gameEventBus) return;
    Engine::Task<void> task = GameServices::GameEventBus::Raise(_gameEventBus->RequestInteriorShopStart, *cat);
    task.Forget();
}

void TowerWidgetController::HandleClickGallery() {
    auto container = _diContainer.lock();
    // Looked up at click time instead of in Inject, so a container that is gone or has no opener
    // ends in the log line below and not in a failed injection.
    auto opener = container ? container->TryResolve<GameServices::INonogramGalleryPopupOpener>() : nullptr;
    if (!opener) {
        Logger.Info("갤러리를 열 수 없습니다.");
        return;
    }
    opener->OpenAsync().Forget();
}

}  // namespace GameFeature::TowerWidgets
