/*
 * Turns mark and unmark commands from the transaction notifier into broadcasts on the badge bus,
 * carrying the badge's id and true or false. The constructor registers one callback per command
 * with this object as the key, and Dispose removes the same two pairs. Disposal can be explicit or
 * come from the destructor.
 */
#include "GameUtils/NotiBadgeBroadcastDaemon.h"

#include "Framework/NotiBadgeEventBus.h"
#include "Framework/TransactionNotifier.h"
#include "GameServices/Commands.h"
#include "engine/DI/DiContainer.h"

namespace GameUtils {

NotiBadgeBroadcastDaemon::NotiBadgeBroadcastDaemon(std::shared_ptr<Framework::TransactionNotifier> notifier,
                                                   std::shared_ptr<Framework::NotiBadgeEventBus> bus)
    : _transactionNotifier(std::move(notifier)), _bus(std::move(bus)) {
    // With either service missing the daemon subscribes to nothing and stays idle.
    if (!_transactionNotifier || !_bus) return;
    // The bus is held by the callbacks, so a broadcast never outlives it.
    auto markBus = _bus;
    // The callback captures the bus and not this object, so it reads no member of the daemon.
    _transactionNotifier->SubscribeCommand(this, Framework::CommandType::NotiBadgeMark,
                                           Framework::TransactionNotifier::CommandChain::WithArgument(
                                               [markBus](const Framework::Command& command) {
                                                   markBus->Broadcast(GameServices::NotiBadgeMarkCommand(command).Id, true);
                                               }));
    auto unmarkBus = _bus;
    _transactionNotifier->SubscribeCommand(this, Framework::CommandType::NotiBadgeUnmark,
                                           Framework::TransactionNotifier::CommandChain::WithArgument(
                                               [unmarkBus](const Framework::Command& command) {
                                                   unmarkBus->Broadcast(GameServices::NotiBadgeUnmarkCommand(command).Id, false);
                                               }));
}

NotiBadgeBroadcastDaemon::NotiBadgeBroadcastDaemon(Engine::InjectContext& context)
    : NotiBadgeBroadcastDaemon(context.TryResolve<Framework::TransactionNotifier>(),
                               context.TryResolve<Framework::NotiBadgeEventBus>()) {}

NotiBadgeBroadcastDaemon::~NotiBadgeBroadcastDaemon() { Dispose(); }

void NotiBadgeBroadcastDaemon::Dispose() {
    if (!_transactionNotifier) return;
    // Emptying the member makes a second Dispose, such as the destructor's, return at once, while
    // the local keeps the notifier alive until both commands are unsubscribed.
    auto notifier = std::move(_transactionNotifier);
    _transactionNotifier = nullptr;
    notifier->UnsubscribeCommand(this, Framework::CommandType::NotiBadgeMark);
    notifier->UnsubscribeCommand(this, Framework::CommandType::NotiBadgeUnmark);
}

}  // namespace GameUtils
