/*
 * Offers pencils for a rewarded advert and reports how the offer ended. The popup polls the advert
 * source each frame and passes its state to the cell, which redraws only on a change. A click
 * hands over to a coroutine that freezes the polling through _needUpdate, runs the advert flow
 * and, on success, marks the action as taken and closes the popup. Disabling the popup is the
 * point where the result is logged and raised on the event bus, so _actionTaken has to be set
 * before the exit begins.
 */
#include "GameFeature.PencilPopup/NotEnoughPencilPopup.h"

#include <string>
#include <utility>

#include "Ads/AdRegistry.h"
#include "Ads/AdsUtils.h"
#include "Ads/IAdProvider.h"
#include "Ads/WaterfallAdProvider.h"
#include "FrameworkScene/InjectTargetList.h"
#include "FrameworkScene/PopupConfig.h"
#include "FrameworkScene/PopupExits.h"
#include "FrameworkScene/PopupSfxPlayBehaviour.h"
#include "FrameworkScene/PopupTweenExit.h"
#include "FrameworkScene/SystemContainer.h"
#include "GameBase/Config.h"
#include "GameData/Texts.h"
#include "GameModels/UserData.h"
#include "GameServices/GameEventBus.h"
#include "GameServices/Transactor.h"
#include "GameServicesScene/EventLoggers.h"
#include "GameServicesScene/PencilAdFlow.h"
#include "GameUIBase/FrameworkTemplates.h"
#include "GameUIBase/UiKit.h"
#include "Localization/TextKeys.h"
#include "engine/Assets/Addressables.h"
#include "engine/Scene/GameObject.h"
#include "engine/Scene/Prefab.h"
#include "engine/Scene/Ref.h"
#include "engine/Scene/RectTransform.h"
#include "engine/UI/Canvas.h"
#include "engine/UI/Graphic.h"
#include "engine/UI/Selectable.h"
#include "engine/UI/Text.h"

namespace GameFeature::PencilPopup {

using Keys = ::Localization::NotEnoughPencilPopup;
using GameUIBase::Palette;
using GameUIBase::UiKit;

// --- the advert offer's cell ---

bool NotEnoughPencilPopupCell::SetState(StateType state) {
    // Refresh calls this every frame, so an unchanged state must cost nothing. _state starts empty
    // rather than Loaded, which lets the first call through whatever state it brings.
    if (_state && *_state == state) return false;
    _state = state;
    auto show = [](const std::vector<Engine::GameObject*>& group, bool active) {
        // Null entries are skipped, so a group may be only partly filled.
        for (auto* go : group)
            if (go) go->SetActive(active);
    };
    show(LoadedGroup, state == StateType::Loaded);
    show(LoadingGroup, state == StateType::Loading);
    show(LoadFailedGroup, state == StateType::LoadFailed);
    // Only the button's picture changes here, not whether it takes clicks. A null override brings
    // back the image's own sprite, and a target graphic that is not an Image is left alone.
    if (Button) {
        if (auto* image = dynamic_cast<Engine::Image*>(Button->targetGraphic()))
            image->SetOverrideSprite(state == StateType::Loaded ? nullptr : ButtonDisabledSprite);
    }
    return true;
}

bool NotEnoughPencilPopupCell::SetAsLoaded() { return SetState(StateType::Loaded); }
void NotEnoughPencilPopupCell::SetAsLoading() { SetState(StateType::Loading); }
void NotEnoughPencilPopupCell::SetAsLoadFailed() { SetState(StateType::LoadFailed); }

// --- the popup ---

void NotEnoughPencilPopup::Inject(Engine::InjectContext& context) {
    // These lookups may come back empty, and the users of the bus, the flow and the logger check
    // for null before touching them.
    _gameEventBus = context.TryResolve<GameServices::GameEventBus>();
    _pencilAdFlow = context.TryResolve<GameServicesScene::PencilAdFlow>();
    if (!_pencilAdFlow) {
        // No flow bound in this scene: one made from the transactor and the loading
        // indicator serves the popup.
        auto transactor = context.TryResolve<GameServices::Transactor>();
        auto system = context.TryResolve<Framework::SystemContainer>();
        if (transactor)
            _pencilAdFlow = std::make_shared<GameServicesScene::PencilAdFlow>(transactor, system ? system->_loadingIndicator : nullptr);
    }
    _eventLogger = context.TryResolve<GameServicesScene::NotEnoughPencilEventLogger>();
    // Without a bound logger, one is made from the player record. If that is absent too, opening
    // and closing go unlogged but the popup still works.
    if (!_eventLogger) {
        if (auto user = context.TryResolve<GameModels::UserData>())
            _eventLogger = std::make_shared<GameServicesScene::NotEnoughPencilEventLogger>(user);
    }
}

void NotEnoughPencilPopup::Awake() { _ad = &Ads::AdRegistry::RewardedVideo(); }

void NotEnoughPencilPopup::OnEnable() {
    _enabled = true;
    // Refreshing here gives the cell a state before the first Update. It relies on Awake having
    // set _ad, which the engine's order of Awake before OnEnable provides.
    Refresh();
}

void NotEnoughPencilPopup::Start() {
    // Start runs once, after OnEnable, so the state logged is the one left after the first Refresh
    // had its chance to ask for a load.
    if (_eventLogger && _ad) _eventLogger->LogPopupOpen(Ads::AdsUtils::IsLoading(_ad->State()));
}

void NotEnoughPencilPopup::Update() { Refresh(); }

void NotEnoughPencilPopup::Refresh() {
    // While an advert runs, _needUpdate is false and the cell keeps the state it had at the click.
    if (!_needUpdate || !_ad || !_playAdsCell) return;
    if (!_actionTaken) Ads::AdsUtils::LoadImmediateIfNecessary(*_ad);
    // An empty source is shown as loading, because a load has just been asked for above.
    // LoadedAnyway only says that loading ended; whether the advert can be used decides between
    // Loaded and LoadFailed.
    switch (_ad->State()) {
        case Ads::AdProviderState::Empty:
        case Ads::AdProviderState::Loading: _playAdsCell->SetAsLoading(); break;
        case Ads::AdProviderState::LoadedAnyway:
            if (_ad->IsLoadedAdValid()) _playAdsCell->SetAsLoaded();
            else _playAdsCell->SetAsLoadFailed();
            break;
    }
}

void NotEnoughPencilPopup::HandleClickPlayAd() {
    if (!_needUpdate) return;  // an advert is already playing
    PlayAdAsync().Forget();
}

Engine::Task<void> NotEnoughPencilPopup::PlayAdAsync() {
    // The popup can be destroyed while the advert plays, so after the await members are reached
    // only through this reference, once it has been tested.
    Engine::Ref<NotEnoughPencilPopup> self(this);
    // Cleared before the first suspension, so a second click in the meantime is turned away by
    // HandleClickPlayAd.
    _needUpdate = false;
    // The local copy shares ownership of the flow, which keeps it alive until the coroutine ends
    // even if the popup goes first.
    auto flow = _pencilAdFlow;
    if (!flow || !_ad) {
        Logger.Error("광고 흐름이 없습니다");
        _needUpdate = true;
        co_return;
    }
    const Engine::Vector3 at = transform()->position();
    auto running = flow->RunAsync(*_ad, GameBase::Config::AdReward_Pencil_Normal, {at.x, at.y});
    const bool success = co_await running;
    if (!self) co_return;  // destroyed meanwhile: nothing to close
    if (success) {
        // Set before the exit, because OnDisable reads it to tell the logger and the bus whether
        // pencils were gained. _needUpdate stays false on this path, so the closing popup neither
        // refreshes nor accepts another click.
        self->_actionTaken = true;
        Framework::PopupSfxPlayBehaviour::SuppressPlayCloseForAMoment();
        Framework::PopupExitUtils::ExitNearestPopup(self->gameObject());
    } else {
        // After a failed or abandoned advert the popup stays open, polls again and can be clicked
        // again.
        self->_needUpdate = true;
    }
}

void NotEnoughPencilPopup::OnDisable() {
    // The flag pairs one closing report with one OnEnable, so a repeated call raises no second
    // event.
    if (!_enabled) return;
    _enabled = false;
    if (_eventLogger) _eventLogger->LogPopupClosed(_actionTaken);
    if (_gameEventBus) GameServices::GameEventBus::Raise(_gameEventBus->OnNotEnoughPencilPopupClosed, _actionTaken);
}

// --- template ---

Engine::Prefab NotEnoughPencilPopup::CreatePrefab() {
    return Engine::Prefab::UI(Address, [](Engine::GameObject& root) {
        UiKit::Stretch(&root);
        auto* popup = root.AddComponent<NotEnoughPencilPopup>();
        auto* panel = UiKit::Box("Panel", root.transform(), {0.5f, 0.5f}, {0, 0}, {900, 900});
        UiKit::PopupFrame(panel);
        auto* ribbon = UiKit::Box("Ribbon", panel->transform(), {0.5f, 1}, {0, -30}, {760, 150});
        UiKit::Ribbon(ribbon);
        auto* title = UiKit::Label(ribbon->transform(), GameData::Texts::Get(Keys::Title), 46, Palette::Cream(), {60, 26});
        title->gameObject()->rectTransform()->SetAnchoredPosition({0, 12});
        title->SetFontStyle(Engine::FontStyle::Bold);

        auto* cellGo = UiKit::Box("PlayAdsCell", panel->transform(), {0.5f, 0.5f}, {0, -40}, {780, 560});
        UiKit::Panel(cellGo, Palette::Hex(0xFFF1DC), 40)->SetRaycastTarget(false);
        auto* cell = cellGo->AddComponent<NotEnoughPencilPopupCell>();
        auto* ask = UiKit::Box("Title", cellGo->transform(), {0.5f, 1}, {0, -80}, {720, 130});
        auto* askText = UiKit::Label(ask->transform(), GameData::Texts::Get(Keys::PlayAds_Title), 42, Palette::Dark(), {10, 6});
        askText->SetWrap(true);
        auto* reward = UiKit::Box("Reward", cellGo->transform(), {0.5f, 0.5f}, {0, 20}, {320, 150});
        auto* icon = UiKit::Box("Icon", reward->transform(), {0, 0.5f}, {75, 0}, {130, 130});
        UiKit::Icon(icon, "icon_pencil")->SetRaycastTarget(false);
        auto* amount = UiKit::Box("Amount", reward->transform(), {1, 0.5f}, {-90, 0}, {180, 130});
        // The amount comes from the same config value that PlayAdAsync hands to the flow, so the
        // label and the reward cannot drift apart.
        auto* amountText = UiKit::Label(amount->transform(), "x" + std::to_string(GameBase::Config::AdReward_Pencil_Normal.GetValue()),
                                        80, Palette::Outline(), {0, 0});
        amountText->SetFontStyle(Engine::FontStyle::Bold);

        Engine::Text* label = nullptr;
        auto* button = UiKit::MakeButton("PlayAdsButton", cellGo->transform(), {0.5f, 0}, {0, 110}, {520, 150}, Palette::Sage(), "",
                                         &label);
        cell->Button = button;
        cell->ButtonDisabledSprite = UiKit::Sprite("button_large_disabled");
        // The button's label per state: the watch label, a loading line, the connection hint.
        auto stateLabel = [&](const char* name, const std::string& text, bool active) {
            auto* box = UiKit::Box(name, button->transform(), {0.5f, 0.5f}, {0, 4}, {500, 130});
            auto* t = UiKit::Label(box->transform(), text, 44, Palette::Cream(), {10, 6});
            t->SetFontStyle(Engine::FontStyle::Bold);
            t->SetRaycastTarget(false);
            box->SetActive(active);
            return box;
        };
        // The button's built-in label is hidden, since the three state labels below take its
        // place.
        if (label) label->gameObject()->SetActive(false);
        // The state labels start inactive. The first SetState call switches on the group that
        // fits, so the popup never shows two labels at once.
        cell->LoadedGroup = {stateLabel("LoadedLabel", GameData::Texts::Get(Keys::PlayAds_Button), false)};
        cell->LoadingGroup = {stateLabel("LoadingLabel", "...", false)};
        auto* failed = UiKit::Box("CheckInternet", cellGo->transform(), {0.5f, 0}, {0, 235}, {720, 70});
        UiKit::Label(failed->transform(), GameData::Texts::Get(Keys::CheckInternet), 32, Palette::Rose(), {0, 0});
        failed->SetActive(false);
        // This group holds two objects: the label on the button and the connection hint above it,
        // which therefore appear and vanish together.
        cell->LoadFailedGroup = {stateLabel("LoadFailedLabel", GameData::Texts::Get(Keys::PlayAds_Button), false), failed};
        // The listener holds a reference that can be tested, so a click arriving after the popup's
        // destruction does nothing.
        Engine::Ref<NotEnoughPencilPopup> self(popup);
        button->onClick.AddListener([self] { if (self) self->HandleClickPlayAd(); });
        popup->_playAdsCell = cell;

        GameUIBase::FrameworkTemplates::AddClosablePopupBehaviours(root, panel->transform());
        // Lists the popup as an injection target, so that its Inject receives the services.
        root.AddComponent<Framework::InjectTargetList>()->Targets = {popup};
    });
}

void NotEnoughPencilPopup::Register() {
    // The old entry is dropped first so that the new builder takes over the address. The template
    // itself is built only when the address is loaded.
    Engine::Addressables::Unregister(Address);
    Engine::Addressables::RegisterBuilder<Engine::Prefab>(Address, [] { return std::make_shared<Engine::Prefab>(CreatePrefab()); });
}

}  // namespace GameFeature::PencilPopup
