/*
 * Writes the record's tower level into a text when the widget is enabled and again after each
 * mission-complete command. The subscription lasts from enable to disable, so the refresh on
 * enable also picks up a level that changed while the widget was off.
 */
#include "GameFeature.TowerWidgets/LevelWidget.h"

#include "Framework/TransactionNotifier.h"
#include "FrameworkScene/SystemContainer.h"
#include "GameBase/MissionKey.h"
#include "GameModels/UserData.h"
#include "engine/DI/DiContainer.h"
#include "engine/UI/Text.h"

namespace GameFeature::TowerWidgets {

void LevelWidget::Inject(Engine::InjectContext& context) {
    _system = context.Resolve<Framework::SystemContainer>();
    _userData = context.Resolve<GameModels::UserData>();
}

void LevelWidget::Refresh() {
    if (_levelText && _userData) _levelText->SetText(GameBase::TowerLevelUtils::ToStringFast(_userData->TowerLevel()));
}

void LevelWidget::OnEnable() {
    Refresh();
    // The flag keeps a repeated enable from subscribing twice. Without a notifier the level is
    // still shown, but only refreshed on enable.
    if (_system && _system->TransactionNotifier && !_subscribed) {
        _system->TransactionNotifier->SubscribeCommand(this, Framework::CommandType::MissionComplete,
                                                       Framework::TransactionNotifier::CommandChain::Plain([this] { Refresh(); }),
                                                       Framework::SubscriptionLife::Of(*this));
        _subscribed = true;
    }
}

void LevelWidget::OnDisable() {
    if (_subscribed && _system && _system->TransactionNotifier)
        _system->TransactionNotifier->UnsubscribeCommand(this, Framework::CommandType::MissionComplete);
    // Cleared even when there is no notifier, so the next enable can subscribe again.
    _subscribed = false;
}

}  // namespace GameFeature::TowerWidgets
