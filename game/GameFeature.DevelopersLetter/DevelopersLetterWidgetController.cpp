/*
 * Decides whether the letter's HUD button and its badge are shown. Inject supplies the player's
 * record and the notifier, Awake hides both objects or removes them for good, and OnEnable shows
 * them when the record qualifies. From then on a FlagSet command can clear the badge, until
 * OnDestroy ends the subscription.
 */
#include "GameFeature.DevelopersLetter/DevelopersLetterWidgetController.h"

#include "Framework/TransactionNotifier.h"
#include "FrameworkScene/SystemContainer.h"
#include "GameBase/ConfigConstants.h"
#include "GameBase/FlagKey.h"
#include "GameModels/FlagList.h"
#include "GameModels/MissionResultRepo.h"
#include "GameModels/PencilState.h"
#include "GameModels/UserData.h"
#include "GameServices/Commands.h"
#include "engine/DI/DiContainer.h"
#include "engine/Scene/GameObject.h"

namespace GameFeature::DevelopersLetter {

void DevelopersLetterWidgetController::Inject(Engine::InjectContext& context) {
    _userData = context.Resolve<GameModels::UserData>();
    _transactionNotifier = context.TryResolve<Framework::TransactionNotifier>();
    // Falls back to the container's own notifier. If that is missing too, the button can still
    // show, but no command will clear its badge.
    if (!_transactionNotifier)
        if (auto system = context.TryResolve<Framework::SystemContainer>()) _transactionNotifier = system->TransactionNotifier;
}

// Both conditions must hold, and reaching the mission count exactly is enough.
bool DevelopersLetterWidgetController::ShouldShow(const GameModels::UserData& userData) {
    return userData.PencilState->Pencil().Raw() <= 0 &&
           userData.MissionResult->TotalCompletedMissionCount() >= GameBase::ConfigConstants::DevelopersLetter_ShowMissionCompleteCount;
}

void DevelopersLetterWidgetController::Awake() {
    if (_target) _target->SetActive(false);
    if (_notiBadge) _notiBadge->SetActive(false);
    if (_userData && GameModels::FlagListUtils::HasReceivedDevelopersLetterReward(*_userData->FlagList)) {
        if (_target) Engine::Destroy(_target.get());
        Engine::Destroy(this);
    }
}

// An existing subscription means the button was already shown, so enabling again neither repeats
// the tests nor subscribes twice.
void DevelopersLetterWidgetController::OnEnable() {
    if (_isSubscribingCommand || !_userData) return;
    // Tested here as well as in Awake, so enabling after the claim doesn't bring the button back.
    if (GameModels::FlagListUtils::HasReceivedDevelopersLetterReward(*_userData->FlagList)) return;
    if (!ShouldShow(*_userData)) return;
    if (_target) _target->SetActive(true);
    if (_notiBadge) _notiBadge->SetActive(true);
    if (_transactionNotifier) {
        _transactionNotifier->SubscribeCommand(*this, Framework::CommandType::FlagSet, Framework::SubscriptionLife::Of(*this));
        _isSubscribingCommand = true;
    }
}

void DevelopersLetterWidgetController::OnReceived(const Framework::Command& command) {
    if (command.Type != Framework::CommandType::FlagSet) return;
    // Other flags arrive through the same subscription and are ignored. Only the badge is hidden,
    // the button itself stays.
    if (GameServices::FlagSetCommand(command).FlagKey != GameBase::FlagKey::DevelopersLetterRewardClaimed) return;
    if (_notiBadge) _notiBadge->SetActive(false);
}

void DevelopersLetterWidgetController::OnDestroy() {
    if (_isSubscribingCommand && _transactionNotifier) _transactionNotifier->UnsubscribeCommand(*this, Framework::CommandType::FlagSet);
    _isSubscribingCommand = false;
}

}  // namespace GameFeature::DevelopersLetter
