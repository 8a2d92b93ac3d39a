#pragma once
// Tells the rest of the game what a finished transaction changed. Subscribers register
// a callback for one command type or one transaction type under a key; when a
// transaction ends, the transactor asks the notifier to call the subscribers of each of
// its commands in order, then those of its transaction type. A subscriber receives a
// copy of the command. A throwing callback is logged with its key, state and argument,
// and the remaining subscribers are still called. Main thread only.
//
// Every form takes an optional SubscriptionLife: a subscriber that captures itself in
// its callbacks binds them to its LifeToken (or, for a scene component, to the
// component), so that once it is destroyed it is skipped even if it never
// unsubscribed.
#include <array>
#include <memory>
#include <vector>

#include "Framework/CallbackChain.h"
#include "Framework/Command.h"

namespace Framework {

class TransactionNotifier {
public:
    using CommandChain = CallbackChain<Command>;
    using TransactionChain = CallbackChain<TransactionType>;

    static constexpr int ChainCount = 32;

    TransactionNotifier() = default;

    // --- transaction types ---
    void SubscribeTransaction(SubscriberKey key, TransactionType type, TransactionChain::Plain callback,
                              SubscriptionLife life = {});
    // The callback is its own key: unsubscribe with callback.get().
    void SubscribeTransaction(TransactionType type, std::shared_ptr<const TransactionChain::Plain> callback,
                              SubscriptionLife life = {});
    // The key is handed to the callback as its state.
    void SubscribeTransaction(SubscriberKey key, TransactionType type, TransactionChain::WithState callback,
                              SubscriptionLife life = {});
    // The receiver is key and callback.
    void SubscribeTransaction(ITransactionReceiver& receiver, TransactionType type, SubscriptionLife life = {});
    // Removes the newest subscription of the key. False when there is none; that is
    // logged as an error unless the type never had a subscriber.
    bool UnsubscribeTransaction(SubscriberKey key, TransactionType type);
    bool UnsubscribeTransaction(const ITransactionReceiver& receiver, TransactionType type) {
        return UnsubscribeTransaction(static_cast<SubscriberKey>(&receiver), type);
    }

    // --- command types ---
    void SubscribeCommand(SubscriberKey key, CommandType type, CommandChain::WithArgument callback,
                          SubscriptionLife life = {});
    void SubscribeCommand(SubscriberKey key, CommandType type, CommandChain::Plain callback, SubscriptionLife life = {});
    // The key is handed to the callback as its state.
    void SubscribeCommand(SubscriberKey key, CommandType type, CommandChain::WithState callback,
                          SubscriptionLife life = {});
    void SubscribeCommand(SubscriberKey key, CommandType type, CommandChain::WithArgumentAndState callback,
                          SubscriptionLife life = {});
    // An explicit state.
    void SubscribeCommand(SubscriberKey key, CommandType type, CommandChain::WithArgumentAndState callback,
                          CallbackState state, SubscriptionLife life = {});
    void SubscribeCommand(SubscriberKey key, CommandType type, CommandChain::WithKeyArgumentAndState callback,
                          CallbackState state, SubscriptionLife life = {});
    // The receiver is key and callback.
    void SubscribeCommand(ICommandReceiver& receiver, CommandType type, SubscriptionLife life = {});
    void SubscribeCommand(CommandType type, ICommandReceiver& receiver, SubscriptionLife life = {}) {
        SubscribeCommand(receiver, type, std::move(life));
    }
    // The callback is its own key: unsubscribe with callback.get().
    void SubscribeCommand(CommandType type, std::shared_ptr<const CommandChain::Plain> callback, SubscriptionLife life = {});
    void SubscribeCommand(CommandType type, std::shared_ptr<const CommandChain::WithArgument> callback,
                          SubscriptionLife life = {});
    bool UnsubscribeCommand(SubscriberKey key, CommandType type);
    bool UnsubscribeCommand(const ICommandReceiver& receiver, CommandType type) {
        return UnsubscribeCommand(static_cast<SubscriberKey>(&receiver), type);
    }

    // Calls the subscribers of the command's type with the command; nothing when the
    // type never had one.
    void InvokeCommand(const Command& command) const;
    void InvokeTransaction(TransactionType type) const;

    const CommandChain& ChainOf(CommandType type) const { return _commandChains[IndexOf(type)]; }
    const TransactionChain& ChainOf(TransactionType type) const { return _transactionChains[IndexOf(type)]; }

private:
    static std::size_t IndexOf(CommandType type);
    static std::size_t IndexOf(TransactionType type);
    template <class T>
    static bool Unsubscribe(CallbackChain<T>& chain, SubscriberKey key);

    std::array<TransactionChain, ChainCount> _transactionChains{};
    std::array<CommandChain, ChainCount> _commandChains{};
};

// Subscribes several command types under one key and drops them together. Copies share
// the list of subscribed types.
class CommandSubscriber {
public:
    // Every subscription made through it lives as long as `life`.
    CommandSubscriber(TransactionNotifier& notifier, SubscriberKey key, SubscriptionLife life = {})
        : _notifier(&notifier),
          _key(key),
          _subscribedCommands(std::make_shared<std::vector<CommandType>>()),
          _life(std::move(life)) {
        _subscribedCommands->reserve(4);
    }

    CommandSubscriber& Subscribe(CommandType type, TransactionNotifier::CommandChain::WithArgument callback);
    CommandSubscriber& Subscribe(CommandType type, TransactionNotifier::CommandChain::Plain callback);
    // These two get the subscriber's key as their state.
    CommandSubscriber& Subscribe(CommandType type, TransactionNotifier::CommandChain::WithState callback);
    CommandSubscriber& Subscribe(CommandType type, TransactionNotifier::CommandChain::WithArgumentAndState callback);

    // Unsubscribes every remembered type in the order subscribed, then forgets them.
    void Unsubscribe();

    SubscriberKey Key() const { return _key; }
    const std::vector<CommandType>& SubscribedCommands() const { return *_subscribedCommands; }

private:
    TransactionNotifier* _notifier;  // not owned: the notifier lives for the whole run
    SubscriberKey _key;
    std::shared_ptr<std::vector<CommandType>> _subscribedCommands;
    SubscriptionLife _life;
};

}  // namespace Framework
