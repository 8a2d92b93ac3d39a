/*
 * Builds the HUD's pencil-store slot and keeps its badge, its guide and its button working. Attach
 * adds one component for the slot and two for the button; the latter two each put their own
 * listener on the same button, so one tap both hides the badge and opens the store. The badge
 * follows the player's record and preferences and is decided again at each enable, whereas the
 * container's visibility is decided once, in Awake.
 */
#include "GameFeature.PencilStore/PencilStoreWidget.h"

#include "Ads/AdRegistry.h"
#include "Ads/AdsUtils.h"
#include "Ads/WaterfallAdProvider.h"
#include "Core/GameDateV2.h"
#include "FrameworkScene/GameObjectRegistry.h"
#include "FrameworkScene/PopupOpener.h"
#include "GameFeature.PencilStore/PencilStore.h"
#include "GameModels/FlagList.h"
#include "GameModels/PencilState.h"
#include "GameModels/UserData.h"
#include "GameModels/UserPref.h"
#include "engine/DI/DiContainer.h"
#include "engine/Scene/GameObject.h"
#include "engine/Scene/Ref.h"
#include "engine/Scene/Transform.h"
#include "engine/UI/Selectable.h"

namespace GameFeature::PencilStore {

void PencilStoreWidget::Inject(Engine::InjectContext& context) {
    _userData = context.TryResolve<GameModels::UserData>();
    _userPref = context.TryResolve<GameModels::UserPref>();
}

void PencilStoreWidget::Awake() {
    // The badge starts hidden; OnEnable then applies the rule, so a template saved with the badge
    // on does not show it unasked.
    if (_badge) _badge->SetActive(false);
    if (_button) {
        // The listener holds a checked reference instead of a bare this, so a click arriving after
        // the widget is destroyed does nothing.
        Engine::Ref<PencilStoreWidget> self(this);
        _button->onClick.AddListener([self] {
            if (self) self->HandleOnClick();
        });
    }
}

void PencilStoreWidget::OnEnable() {
    if (_badge) _badge->SetActive(ShouldShowBadge());
}

// Every condition must hold, and missing services count as no. With a limit of 2, a player with 1
// pencil can see the badge and one with exactly 2 cannot.
bool PencilStoreWidget::ShouldShowBadge() const {
    if (!_userData || !_userPref) return false;
    if (_userData->PencilState->Pencil().GetValue() >= BadgeBelowPencils) return false;
    if (!_userPref->LastDailyAdsWatchDate.CanWatch(Core::GameDateV2::Today())) return false;
    return Ads::AdsUtils::CanPlay(Ads::AdRegistry::RewardedVideo());
}

void PencilStoreWidget::HandleOnClick() {
    if (_badge) _badge->SetActive(false);
}

void PencilStoreWidgetController::Inject(Engine::InjectContext& context) {
    _userData = context.TryResolve<GameModels::UserData>();
    _registry = context.TryResolve<Framework::GameObjectRegistry>();
}

void PencilStoreWidgetController::Awake() {
    // Without a record the container stays hidden. This is not read again later, so a store opened
    // during play has to be shown through ForceGetContainer.
    if (_container) _container->SetActive(_userData && GameModels::FlagListUtils::HasOpenPencilStore(*_userData->FlagList));
    // Registered for the HUD's whole life: the store's introduction looks the guide up
    // while scripted sequences have the HUD's groups put away.
    if (!_registry || !_guide) return;
    _registry->Unregister(Framework::GameObjectIds::PencilStoreWidgetGuide);  // a HUD built again takes the id over
    _registry->Register(Framework::GameObjectIds::PencilStoreWidgetGuide, _guide);
}

void PencilStoreWidgetController::OnDestroy() {
    Engine::GameObject* registered = nullptr;
    // The id is released only while it still points at this controller's guide. When a newer HUD's
    // Awake has already taken the id over, the old HUD's later destruction leaves the new entry
    // alone.
    if (_registry && _guide && _registry->TryResolve(Framework::GameObjectIds::PencilStoreWidgetGuide, registered) && registered == _guide)
        _registry->Unregister(Framework::GameObjectIds::PencilStoreWidgetGuide);
}

namespace {

// The widget's button opens the store.
class PencilStoreWidgetOpener final : public Engine::Component, public Engine::IInjectable {
public:
    void Inject(Engine::InjectContext& context) override { _popupOpener = context.TryResolve<Framework::PopupOpener>(); }

protected:
    void Awake() override {
        auto* button = GetComponent<Engine::Button>();
        if (!button) return;
        Engine::Ref<PencilStoreWidgetOpener> self(this);
        // Opening is started and not awaited; without a popup opener the tap is ignored here.
        button->onClick.AddListener([self] {
            if (self && self->_popupOpener) self->_popupOpener->OpenAsync(PencilStorePopupProvider::Address).Forget();
        });
    }

private:
    std::shared_ptr<Framework::PopupOpener> _popupOpener;
};

}  // namespace

void PencilStoreWidgetController::Attach(Engine::GameObject* host, Engine::GameObject* container, Engine::GameObject* button,
                                         Engine::GameObject* badge) {
    auto* controller = host->AddComponent<PencilStoreWidgetController>();
    // Awake reads the container and guide, so these fields must be filled before it runs. The same
    // holds for the widget's button and badge below.
    controller->_container = container;
    // The guide is found by the same name it is registered under. A container without such a child
    // leaves it null, and Awake then registers nothing.
    if (auto* guide = container->transform()->Find(Framework::GameObjectIds::PencilStoreWidgetGuide)) controller->_guide = guide->gameObject();
    auto* widget = button->AddComponent<PencilStoreWidget>();
    widget->_button = button->GetComponent<Engine::Button>();
    widget->_badge = badge;
    button->AddComponent<PencilStoreWidgetOpener>();
}

}  // namespace GameFeature::PencilStore
