/*
 * Compares the player's gold with a threshold and shows or hides the target accordingly, once at
 * the start and again after each gold gain or loss. The subscription begins in OnEnable or in
 * SetThreshold, whichever is first to find both a threshold and an enabled component. OnDisable
 * ends a running subscription and hides the target.
 */
#include "GameFeature.TowerWidgets/SwitchActiveByGoldAmount.h"

#include "Framework/TransactionNotifier.h"
#include "GameModels/UserData.h"
#include "GameModels/Wallet.h"
#include "GameServices/Transactor.h"
#include "engine/DI/DiContainer.h"
#include "engine/Scene/GameObject.h"

namespace GameFeature::TowerWidgets {

void SwitchActiveByGoldAmount::Inject(Engine::InjectContext& context) {
    _userData = context.Resolve<GameModels::UserData>();
    _transactor = context.TryResolve<GameServices::Transactor>();
}

void SwitchActiveByGoldAmount::Refresh() {
    if (!_target || !_userData || !_threshold) return;
    // The threshold itself counts as enough: with a threshold of 100, 100 gold shows the target
    // and 99 hides it.
    _target->SetActive(_userData->Wallet->Gold().Raw() >= _threshold->Raw());
}

void SwitchActiveByGoldAmount::SubscribeAndRefresh() {
    Refresh();
    if (!_transactor || !_transactor->Notifier) return;
    for (Framework::CommandType type : {Framework::CommandType::GoldPlus, Framework::CommandType::GoldMinus})
        _transactor->Notifier->SubscribeCommand(this, type, Framework::TransactionNotifier::CommandChain::Plain([this] { Refresh(); }),
                                                Framework::SubscriptionLife::Of(*this));
    // Set only after both commands are subscribed. Without a notifier it stays false, so the next
    // enable or SetThreshold refreshes and tries again.
    _isSubscribing = true;
}

void SwitchActiveByGoldAmount::OnEnable() {
    if (_threshold && !_isSubscribing) SubscribeAndRefresh();
}

void SwitchActiveByGoldAmount::SetThreshold(GameBase::Gold gold) {
    _threshold = gold;
    if (_isSubscribing)
        Refresh();
    else if (isActiveAndEnabled())
        SubscribeAndRefresh();
}

void SwitchActiveByGoldAmount::OnDisable() {
    if (!_isSubscribing) return;
    if (_transactor && _transactor->Notifier) {
        _transactor->Notifier->UnsubscribeCommand(this, Framework::CommandType::GoldPlus);
        _transactor->Notifier->UnsubscribeCommand(this, Framework::CommandType::GoldMinus);
    }
    _isSubscribing = false;
    if (_target) _target->SetActive(false);
}

}  // namespace GameFeature::TowerWidgets
