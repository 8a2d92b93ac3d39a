#include "GameFeature.Settings/SettingsWidgetController.h"

#include "GameBase/FlagKey.h"
#include "GameModels/UserData.h"
#include "GameServices/SessionStore.h"
#include "engine/DI/DiContainer.h"
#include "engine/Scene/GameObject.h"

namespace GameFeature::Settings {

void SettingsWidgetController::Inject(Engine::InjectContext& context) {
    _userData = context.Resolve<GameModels::UserData>();
    _sessionStore = context.Resolve<GameServices::SessionStore>();
}

void SettingsWidgetController::Awake() {
    if (_notiBadge) _notiBadge->SetActive(false);
    if (!_userData || _userData->FlagList->IsOff(GameBase::FlagKey::PencilStoreOpen) ||
        _userData->FlagList->IsOn(GameBase::FlagKey::VisitCommunityRewardReceived)) {
        Remove();
    }
}

void SettingsWidgetController::OnEnable() {
    if (_removed || !_notiBadge) return;
    if (!_notiBadge->activeSelf() && _userData->PencilState->Pencil().Raw() < OfferBelowPencils) {
        _sessionStore->CommunityVisitRewardActive = true;
        _notiBadge->SetActive(true);
    }
    _watching = _notiBadge->activeSelf();
}

void SettingsWidgetController::Update() {
    if (_removed || !_watching) return;
    // Once the offer is taken (the popup cleared the session flag) the badge goes.
    if (!_sessionStore->CommunityVisitRewardActive) {
        if (_notiBadge) _notiBadge->SetActive(false);
        Remove();
    }
    // No frames are asked for: the popup that takes the offer draws frames while it
    // closes, and the check runs on those.
}

void SettingsWidgetController::Remove() {
    if (_removed) return;
    _removed = true;
    _watching = false;
    Engine::Destroy(this);
}

}  // namespace GameFeature::Settings
