/*
 * Offers the player the next cat to unlock, showing its price or that it is free. Dependencies
 * come from the opener's container, with the live tower scene filling the gaps, and loading waits
 * until the user data is there. Loading fixes the cat and whether it can be bought, and a press on
 * the button acts on those stored results: it either closes the popup and starts the new cat flow,
 * or starts the flow for missing gold. The prefab is built in code and wired to the same
 * component.
 */
#include "GameFeature.NewCatPopup/NewCatPopup.h"

#include <optional>
#include <string>

#include "Core/Exceptions.h"
#include "FrameworkScene/InjectTargetList.h"
#include "FrameworkScene/PopupConfig.h"
#include "FrameworkScene/PopupExits.h"
#include "FrameworkScene/PopupTweenExit.h"
#include "GameData/Tables.h"
#include "GameData/Texts.h"
#include "GameModels/CatRepoUtils.h"
#include "GameModels/UserData.h"
#include "GameModels/Wallet.h"
#include "GameServices/GameEventBus.h"
#include "GameServices/INewCatFlow.h"
#include "GameServicesScene/EventLoggers.h"
#include "GameUIBase/FrameworkTemplates.h"
#include "GameUIBase/UiKit.h"
#include "GameUtils/NotEnoughGoldFlow.h"
#include "Localization/TextKeys.h"
#include "engine/Assets/Addressables.h"
#include "engine/DI/DiContainer.h"
#include "engine/DI/ProjectContext.h"
#include "engine/DI/SceneContext.h"
#include "engine/Scene/GameObject.h"
#include "engine/Scene/Prefab.h"
#include "engine/Scene/Ref.h"
#include "engine/Scene/RectTransform.h"
#include "engine/UI/Canvas.h"
#include "engine/UI/Graphic.h"
#include "engine/UI/Selectable.h"
#include "engine/UI/Text.h"

namespace GameFeature::NewCatPopup {

namespace {

using GameUIBase::Palette;
using GameUIBase::UiKit;
using Keys = ::Localization::NewCatPopup;

// The newest scene context (the tower's), else the project context.
std::shared_ptr<Engine::DiContainer> LiveContainer() {
    // Can be null when neither a scene nor a project context exists, so callers must check.
    auto contexts = Engine::SceneContext::LiveContexts();
    if (!contexts.empty()) return contexts.back()->SharedContainer();
    if (Engine::ProjectContext::HasInstance()) return Engine::ProjectContext::SharedContainer();
    return nullptr;
}

}  // namespace

// May run twice, once from the injector and once from Awake; each run overwrites the earlier
// results. TryResolve leaves a pointer null when nothing is bound, which is what the second half
// tests for.
void NewCatPopup::Inject(Engine::InjectContext& context) {
    _userData = context.TryResolve<GameModels::UserData>();
    _notEnoughGoldFlow = context.TryResolve<GameUtils::NotEnoughGoldFlow>();
    _eventBus = context.TryResolve<GameServices::GameEventBus>();
    // Held weakly, so an open popup does not keep a scene's container alive. The flow itself is
    // resolved only on purchase.
    _gameServices = context.Container().weak_from_this();
    // The popup opener may belong to the project: what only the tower binds is taken
    // from the live tower scene.
    if (auto live = LiveContainer()) {
        if (!_userData) _userData = live->TryResolve<GameModels::UserData>();
        if (!_notEnoughGoldFlow) _notEnoughGoldFlow = live->TryResolve<GameUtils::NotEnoughGoldFlow>();
        if (!_eventBus) _eventBus = live->TryResolve<GameServices::GameEventBus>();
        // The container is swapped as a whole, since the purchase resolves the flow from it: one
        // that does not know INewCatFlow would be of no use there.
        if (!context.Container().TryResolve<GameServices::INewCatFlow>()) _gameServices = live;
    }
}

// Covers a popup created without injection, or before the user data could be resolved: it injects
// itself from the live container and then loads.
void NewCatPopup::Awake() {
    if (!_userData) {
        if (auto live = LiveContainer()) {
            Engine::InjectContext context(*live);
            Inject(context);
        }
    }
    LoadOnCreate();
}

void NewCatPopup::LoadOnCreate() {
    // Without user data this returns and leaves _loaded false, so a later call can still load.
    // Once loaded, further calls do nothing and the opening is logged once.
    if (_loaded || !_userData) return;
    _loaded = true;
    GameBase::CatType cat{};
    GameBase::TowerLevel unlockLevel{};
    std::optional<GameBase::Gold> price;
    // Fills in the cat, the level and the price, where an empty price means free. Opening the
    // popup requires that a next cat exists; otherwise this throws.
    if (!GameModels::CatRepoUtils::TryGetNextCatToUnlock(*_userData->CatRepo, GameData::Tables::TowerFloor(), cat, unlockLevel, price))
        throw Core::InvalidOperationException("고양이 구매 팝업을 표시했으나 실제로 구매가능한 고양이가 없습니다.");
    _catTypeToUnlock = cat;
    GameServicesScene::NewCatEventLogger::LogPopupOpen(cat);
    if (_catNameText) _catNameText->SetText(GameData::Texts::GetCatName(cat));

    if (price) {
        if (_priceText) {
            _priceText->gameObject()->SetActive(true);
            _priceText->SetText(std::to_string(price->Raw()));
        }
        if (_freeText) _freeText->SetActive(false);
        // Affordability is read once, here. The button's look and the later press both use the
        // stored answer, so they agree with each other.
        _purchasable = _userData->Wallet->Affordable(*price);
    } else {
        if (_priceText) _priceText->gameObject()->SetActive(false);
        if (_freeText) _freeText->SetActive(true);
        _purchasable = true;
    }
    // A null override brings the normal sprite back. The disabled look is only a picture: the
    // button still takes presses, because a press without enough gold has to start the gold flow.
    if (_buttonImage) _buttonImage->SetOverrideSprite(_purchasable ? nullptr : _buttonDisabledSprite);
}

bool NewCatPopup::Purchasable() const { return _purchasable; }

// Announces the quest check once, on the first frame after Awake. The flag is set before raising,
// so a listener's actions cannot trigger a second round.
void NewCatPopup::Update() {
    if (_questCheckedRaised) return;
    _questCheckedRaised = true;
    if (_eventBus) GameServices::GameEventBus::Raise(_eventBus->OnQuestChecked);
}

void NewCatPopup::OnDestroy() {
    // Skipped for a popup that never loaded, which logged no opening either.
    if (_loaded) GameServicesScene::NewCatEventLogger::LogPopupClosed();
}

void NewCatPopup::HandleOnClickButton() {
    if (!_loaded) return;
    const bool purchasable = Purchasable();
    GameServicesScene::NewCatEventLogger::LogPurchaseAttempted(purchasable);
    if (purchasable) {
        // The container and the cat are copied to locals before the popup is closed, because
        // closing may destroy this object. The locked pointer also keeps the container alive until
        // the flow has been started.
        auto container = _gameServices.lock();
        const GameBase::CatType cat = _catTypeToUnlock;
        Framework::PopupExitUtils::ExitNearestPopup(gameObject());
        if (!container) {
            Logger.Error("새 고양이 흐름을 찾을 수 없습니다.");
            return;
        }
        container->Resolve<GameServices::INewCatFlow>()->RunAsync(cat);
        return;
    }
    if (!_notEnoughGoldFlow) {
        Logger.Error("골드 부족 흐름을 찾을 수 없습니다.");
        return;
    }
    // The gold flow can outlast the popup, so the callback holds a checked reference and closes
    // the popup only if it still exists.
    Engine::Ref<Engine::GameObject> self(gameObject());
    _notEnoughGoldFlow->RunAsync([self] {
        if (self) Framework::PopupExitUtils::ExitNearestPopup(self.get());
    });
}

Engine::Prefab NewCatPopup::CreatePrefab() {
    return Engine::Prefab::UI(Address, [](Engine::GameObject& root) {
        UiKit::Stretch(&root);
        auto* popup = root.AddComponent<NewCatPopup>();
        auto* panel = UiKit::Box("Panel", root.transform(), {0.5f, 0.5f}, {0, 0}, {900, 1000});
        UiKit::PopupFrame(panel);
        auto* ribbon = UiKit::Box("Ribbon", panel->transform(), {0.5f, 1}, {0, -30}, {800, 150});
        UiKit::Ribbon(ribbon);
        auto* title = UiKit::Label(ribbon->transform(), GameData::Texts::Get(Keys::Title), 42, Palette::Cream(), {100, 26});
        title->gameObject()->rectTransform()->SetAnchoredPosition({0, 12});
        title->SetFontStyle(Engine::FontStyle::Bold);
        // Longer titles (German, French) shrink to stay on the ribbon.
        title->SetWrap(false);
        // Best fit works between 28 and 42. The upper limit equals the label's own size, so titles
        // that already fit keep it.
        title->SetResizeTextForBestFit(true);
        title->SetResizeTextMinSize(28);
        title->SetResizeTextMaxSize(42);

        auto* iconBack = UiKit::Box("IconBack", panel->transform(), {0.5f, 1}, {0, -360}, {300, 300});
        UiKit::Panel(iconBack, Palette::Hex(0xFFFFFF, 0.6f), 150)->SetRaycastTarget(false);
        auto* icon = UiKit::Box("Icon", iconBack->transform(), {0.5f, 0.5f}, {0, 0}, {220, 220});
        UiKit::Icon(icon, "icon_new_cat")->SetRaycastTarget(false);

        auto* desc = UiKit::Box("Description", panel->transform(), {0.5f, 1}, {0, -620}, {780, 180});
        auto* descText = UiKit::Label(desc->transform(), GameData::Texts::Get(Keys::Description), 38, Palette::Outline(), {10, 0});
        descText->SetWrap(true);

        // The listener captures a reference that turns false once the popup is destroyed, rather
        // than a bare pointer.
        Engine::Ref<NewCatPopup> self(popup);
        // The button's own label stays empty, since the price and the free text are laid over it
        // as separate children.
        auto* button = UiKit::MakeButton("PurchaseButton", panel->transform(), {0.5f, 0}, {0, 140}, {520, 160}, Palette::Gold(), "");
        button->onClick.AddListener([self] {
            if (self) self->HandleOnClickButton();
        });
        // The image on the button's own object is the one whose sprite LoadOnCreate overrides.
        popup->_buttonImage = button->gameObject()->GetComponent<Engine::Image>();
        popup->_buttonDisabledSprite = UiKit::Sprite("button_large_disabled");

        auto* priceGroup = UiKit::Box("Price", button->transform(), {0.5f, 0.5f}, {0, 4}, {400, 120});
        auto* goldIcon = UiKit::Box("GoldIcon", priceGroup->transform(), {0.5f, 0.5f}, {-90, 0}, {90, 90});
        UiKit::Icon(goldIcon, "icon_gold")->SetRaycastTarget(false);
        popup->_priceText = UiKit::Label(priceGroup->transform(), "", 56, Palette::Outline(), {0, 0});
        popup->_priceText->gameObject()->rectTransform()->SetAnchoredPosition({60, 0});
        popup->_priceText->SetFontStyle(Engine::FontStyle::Bold);
        popup->_priceText->SetRaycastTarget(false);
        auto* freeGroup = UiKit::Box("Free", button->transform(), {0.5f, 0.5f}, {0, 4}, {400, 120});
        auto* freeText = UiKit::Label(freeGroup->transform(), GameData::Texts::Get(Keys::Price_Free), 56, Palette::Outline(), {0, 0});
        freeText->SetFontStyle(Engine::FontStyle::Bold);
        freeText->SetRaycastTarget(false);
        // Here the field holds the surrounding box, not the label, so switching it off hides the
        // text with it.
        popup->_freeText = freeGroup;

        GameUIBase::FrameworkTemplates::AddClosablePopupBehaviours(root, panel->transform());
        // Names the popup component as a target for injection when the prefab is instantiated.
        root.AddComponent<Framework::InjectTargetList>()->Targets = {popup};
    });
}

// Replaces an earlier registration, so it can be called again. Only a builder is handed over, not
// a finished prefab.
void NewCatPopup::Register() {
    Engine::Addressables::Unregister(Address);
    Engine::Addressables::RegisterBuilder<Engine::Prefab>(Address, [] { return std::make_shared<Engine::Prefab>(CreatePrefab()); });
}

}  // namespace GameFeature::NewCatPopup
