/*
 * Reveals the tower-skin button by ownership counts and turns a tap into a chain of detached
 * tasks: the selector popup opens, its selection callback is wrapped, and a selection reserves
 * assets, reloads the scene and re-skins the title's tower. Awake hides the container and the
 * badge, and OnEnable decides whether the container shows. The work after a selection holds the
 * reloader itself and does not touch the component, which may be gone by then.
 */
#include "GameFeature.SkinSelector/TowerSkinWidgetController.h"

#include "App/SceneReloader.h"
#include "App/TitlePresenter.h"
#include "Core/DebugLogger.h"
#include "FrameworkScene/PopupOpener.h"
#include "GameAsset/TowerSkinCache.h"
#include "GameBase/Config.h"
#include "GameFeature.SkinSelector/SkinSelector.h"
#include "GameModels/UserData.h"
#include "GameModels/UserPref.h"
#include "engine/DI/DiContainer.h"
#include "engine/Scene/GameObject.h"
#include "engine/Scene/Ref.h"
#include "engine/UI/Selectable.h"

namespace GameFeature::SkinSelector {

namespace {
const Core::DebugLogger Logger("TowerSkinWidgetController");
}

void TowerSkinWidgetController::Inject(Engine::InjectContext& context) {
    _popupOpener = context.TryResolve<Framework::PopupOpener>();
    _sceneReloader = context.TryResolve<App::SceneReloader>();
    _userData = context.TryResolve<GameModels::UserData>();
    _userPref = context.TryResolve<GameModels::UserPref>();
}

void TowerSkinWidgetController::Awake() {
    if (_container) _container->SetActive(false);
    if (_notiBadge) _notiBadge->SetActive(false);
    if (_button) {
        Engine::Ref<TowerSkinWidgetController> self(this);
        _button->onClick.AddListener([self] {
            if (self) self->HandleOnClick();
        });
    }
}

void TowerSkinWidgetController::OnEnable() {
    // A missing container or missing user data leaves the widget as it is, and a container already
    // shown is not judged again.
    if (!_container || _container->activeSelf() || !_userData) return;
    // Either count is enough: two skins pass even with no cats.
    if (_userData->TowerSkinInven->Count() >= ShowSkinCount || _userData->CatRepo->Count() >= GameBase::Config::TowerSkinWidget_ShowCatCount)
        _container->SetActive(true);
}

void TowerSkinWidgetController::HandleOnClick() { OpenAsync().Forget(); }

Engine::Task<void> TowerSkinWidgetController::OpenAsync() {
    if (!_popupOpener) co_return;
    // Copied before the wait, so nothing after it reads a member of a widget that may have been
    // destroyed while the popup opened.
    auto reloader = _sceneReloader;
    auto opening = _popupOpener->OpenAsync(SkinSelectorTemplates::TowerSkinSelectorAddress);
    Engine::GameObject* popup = co_await opening;
    auto* selector = popup ? popup->GetComponentInChildren<SkinSelector>(true) : nullptr;
    if (!selector) co_return;
    auto previous = selector->GameServices::ISkinSelector::OnSelect;
    // The earlier handler still runs, ahead of the reload. Both captures are copies because the
    // callback outlives this coroutine.
    selector->GameServices::ISkinSelector::OnSelect = [previous, reloader](int key) {
        if (previous) previous(key);
        ApplySkinAsync(reloader, key).Forget();
    };
}

Engine::Task<void> TowerSkinWidgetController::ApplySkinAsync(std::shared_ptr<App::SceneReloader> reloader, int skinKey) {
    const auto key = static_cast<GameBase::TowerSkinKey>(skinKey);
    // Comes before the reloader check, so the assets are reserved even when no reload can follow.
    GameAsset::TowerSkinCache::Reserve(key);
    if (!reloader) {
        Logger.Warning("no scene reloader: the tower keeps its skin until the next load");
        co_return;
    }
    auto reload = reloader->ReloadAsync();
    co_await reload;
    // Looked up only after the reload, and skipped when there is no title tower.
    if (App::TitleTowerSkiner* skiner = App::TitleTowerSkiner::Instance()) skiner->Switch(static_cast<std::uint8_t>(skinKey));
}

void TowerSkinWidgetController::Attach(Engine::GameObject* host, Engine::GameObject* container, Engine::GameObject* button,
                                       Engine::GameObject* badge) {
    auto* controller = host->AddComponent<TowerSkinWidgetController>();
    controller->_container = container;
    controller->_button = button->GetComponent<Engine::Button>();
    controller->_notiBadge = badge;
}

}  // namespace GameFeature::SkinSelector
