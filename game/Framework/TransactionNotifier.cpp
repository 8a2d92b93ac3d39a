/*
 * Keeps one callback chain per command type and one per transaction type, and reduces every form
 * of subscription to an Add of key, callable, state and life on the chain that IndexOf picks.
 * Invoking goes through the same index, so a type outside the table throws on subscribing,
 * unsubscribing and invoking alike. CommandSubscriber sits on top: it repeats one key and one life
 * for several command types and records the types so that they can be dropped together.
 */
#include "Framework/TransactionNotifier.h"

#include <cstdio>

#include "engine/Scene/Component.h"

namespace Framework {

namespace Detail {
const Core::DebugLogger CallbackChainLogger{"CallbackChain"};
}

// The token is held weakly, so a subscription does not keep its subscriber alive. A null token
// still counts as bound, and HasEnded is then true from the start.
SubscriptionLife SubscriptionLife::Of(const std::shared_ptr<const void>& token) {
    SubscriptionLife life;
    life._token = token;
    life._bound = true;
    return life;
}

SubscriptionLife SubscriptionLife::Of(const Engine::Component& component) {
    SubscriptionLife life;
    life._component = component.LifeToken();
    life._bound = true;
    return life;
}

// An unbound life never ends, so such a subscription stays until it is removed by key. A bound
// life asks the component's flag first and falls back to the token only when there is no
// component.
bool SubscriptionLife::HasEnded() const {
    if (!_bound) return false;
    if (_component) return _component->destroyed;
    return _token.expired();
}

std::string ToStringSafe(SubscriberKey key) {
    if (!key) return "null";
    char text[32];
    std::snprintf(text, sizeof text, "%p", key);
    return text;
}

// Used for log texts: keys, strings and ints are written out, while a state of another type shows
// only its type name, whose spelling depends on the compiler.
std::string ToStringSafe(const CallbackState& state) {
    if (state.IsNull()) return "null";
    if (const auto* key = state.As<SubscriberKey>()) return ToStringSafe(*key);
    if (const auto* text = state.As<std::string>()) return *text;
    if (const auto* number = state.As<int>()) return std::to_string(*number);
    return state.Value().type().name();
}

std::string ToStringSafe(const Command& command) { return command.ToString(); }

// Values from Count upwards have no name and are printed as their number.
std::string ToStringSafe(TransactionType type) {
    const auto index = static_cast<int>(type);
    return index < TransactionTypeUtils::Count ? TransactionTypeUtils::ToStringFast(type) : std::to_string(index);
}

// Converting to an unsigned index lets one comparison cover both ends: 31 is the last valid value,
// 32 throws, and -1 would wrap to a huge index and throw too, reported as -1 again after the cast
// back to int.
std::size_t TransactionNotifier::IndexOf(CommandType type) {
    const auto index = static_cast<std::size_t>(type);
    if (index >= ChainCount) throw Core::ArgumentOutOfRangeException("commandType", static_cast<int>(index));
    return index;
}

std::size_t TransactionNotifier::IndexOf(TransactionType type) {
    const auto index = static_cast<std::size_t>(type);
    if (index >= ChainCount) throw Core::ArgumentOutOfRangeException("transactionType", static_cast<int>(index));
    return index;
}

template <class T>
bool TransactionNotifier::Unsubscribe(CallbackChain<T>& chain, SubscriberKey key) {
    // Checked before Remove so that a type nobody has used does not reach the error log below.
    if (!chain.IsValid()) return false;
    if (chain.Remove(key)) return true;
    CallbackChain<T>::Logger().Error("주어진 키에 해당하는 콜백을 어떠한 방법으로도 찾을 수 없습니다: key=" + ToStringSafe(key));
    return false;
}

// --- transaction types ---

void TransactionNotifier::SubscribeTransaction(SubscriberKey key, TransactionType type,
                                               TransactionChain::Plain callback, SubscriptionLife life) {
    _transactionChains[IndexOf(type)].Add(key, std::move(callback), {}, std::move(life));
}

void TransactionNotifier::SubscribeTransaction(TransactionType type,
                                               std::shared_ptr<const TransactionChain::Plain> callback,
                                               SubscriptionLife life) {
    // The key is the address of the shared function. The lambda below holds its own reference, so
    // that address cannot be reused by another function while the chain keeps the entry. A null
    // callback is passed on as an empty callable under a null key.
    const SubscriberKey key = callback.get();
    TransactionChain::Plain call;
    if (callback) call = [callback] { (*callback)(); };
    _transactionChains[IndexOf(type)].Add(key, std::move(call), {}, std::move(life));
}

void TransactionNotifier::SubscribeTransaction(SubscriberKey key, TransactionType type,
                                               TransactionChain::WithState callback, SubscriptionLife life) {
    // With the key as its state, the callback can find its subscriber without capturing it.
    _transactionChains[IndexOf(type)].Add(key, std::move(callback), CallbackState::OfKey(key), std::move(life));
}

void TransactionNotifier::SubscribeTransaction(ITransactionReceiver& receiver, TransactionType type,
                                               SubscriptionLife life) {
    // The key is the address of the ITransactionReceiver part, which under multiple inheritance
    // can differ from the address of the whole object. Unsubscribe through the overload taking the
    // receiver, which forms the same address, rather than with a plain this pointer.
    _transactionChains[IndexOf(type)].Add(&receiver, TransactionChain::Receiver(&receiver), {}, std::move(life));
}

bool TransactionNotifier::UnsubscribeTransaction(SubscriberKey key, TransactionType type) {
    return Unsubscribe(_transactionChains[IndexOf(type)], key);
}

// --- command types ---

void TransactionNotifier::SubscribeCommand(SubscriberKey key, CommandType type, CommandChain::WithArgument callback,
                                           SubscriptionLife life) {
    _commandChains[IndexOf(type)].Add(key, std::move(callback), {}, std::move(life));
}

void TransactionNotifier::SubscribeCommand(SubscriberKey key, CommandType type, CommandChain::Plain callback,
                                           SubscriptionLife life) {
    _commandChains[IndexOf(type)].Add(key, std::move(callback), {}, std::move(life));
}

void TransactionNotifier::SubscribeCommand(SubscriberKey key, CommandType type, CommandChain::WithState callback,
                                           SubscriptionLife life) {
    _commandChains[IndexOf(type)].Add(key, std::move(callback), CallbackState::OfKey(key), std::move(life));
}

void TransactionNotifier::SubscribeCommand(SubscriberKey key, CommandType type,
                                           CommandChain::WithArgumentAndState callback, SubscriptionLife life) {
    _commandChains[IndexOf(type)].Add(key, std::move(callback), CallbackState::OfKey(key), std::move(life));
}

void TransactionNotifier::SubscribeCommand(SubscriberKey key, CommandType type,
                                           CommandChain::WithArgumentAndState callback, CallbackState state,
                                           SubscriptionLife life) {
    // The key only identifies the subscription here; the callback sees the given state instead of
    // it.
    _commandChains[IndexOf(type)].Add(key, std::move(callback), std::move(state), std::move(life));
}

void TransactionNotifier::SubscribeCommand(SubscriberKey key, CommandType type,
                                           CommandChain::WithKeyArgumentAndState callback, CallbackState state,
                                           SubscriptionLife life) {
    _commandChains[IndexOf(type)].Add(key, std::move(callback), std::move(state), std::move(life));
}

void TransactionNotifier::SubscribeCommand(ICommandReceiver& receiver, CommandType type, SubscriptionLife life) {
    _commandChains[IndexOf(type)].Add(&receiver, CommandChain::Receiver(&receiver), {}, std::move(life));
}

void TransactionNotifier::SubscribeCommand(CommandType type, std::shared_ptr<const CommandChain::Plain> callback,
                                           SubscriptionLife life) {
    const SubscriberKey key = callback.get();
    CommandChain::Plain call;
    if (callback) call = [callback] { (*callback)(); };
    _commandChains[IndexOf(type)].Add(key, std::move(call), {}, std::move(life));
}

void TransactionNotifier::SubscribeCommand(CommandType type,
                                           std::shared_ptr<const CommandChain::WithArgument> callback,
                                           SubscriptionLife life) {
    // One adapter of kind (command, state) serves every such subscription; the state
    // is the given callback.
    static const CommandChain::WithArgumentAndState adapter = [](const Command& command, const CallbackState& state) {
        // Two dereferences: the first follows the pointer to the stored shared_ptr, the second
        // reaches the function it owns.
        if (const auto* f = state.As<std::shared_ptr<const CommandChain::WithArgument>>()) (**f)(command);
    };
    // Read before the callback is moved into the state below, after which it would be null.
    const SubscriberKey key = callback.get();
    // A null callback must not reach the adapter, which would dereference it. It is added as an
    // empty callable, as in the Plain overload.
    if (!callback) {
        _commandChains[IndexOf(type)].Add(key, CommandChain::WithArgument{}, {}, std::move(life));
        return;
    }
    // The state owns the callback and so keeps its key address alive. The stored type has to stay
    // exactly the shared_ptr type the adapter asks for, otherwise the lookup fails and the
    // callback is silently skipped.
    _commandChains[IndexOf(type)].Add(key, adapter, CallbackState(std::any(std::move(callback))), std::move(life));
}

bool TransactionNotifier::UnsubscribeCommand(SubscriberKey key, CommandType type) {
    return Unsubscribe(_commandChains[IndexOf(type)], key);
}

void TransactionNotifier::InvokeCommand(const Command& command) const {
    // An out-of-range type throws here; when TransactorCore::End is the caller, it closes its
    // transaction before passing the exception on.
    _commandChains[IndexOf(command.Type)].Invoke(command);
}

void TransactionNotifier::InvokeTransaction(TransactionType type) const {
    _transactionChains[IndexOf(type)].Invoke(type);
}

// --- CommandSubscriber ---

CommandSubscriber& CommandSubscriber::Subscribe(CommandType type,
                                                TransactionNotifier::CommandChain::WithArgument callback) {
    // Subscribed first, remembered second: if the type is out of range and the call throws,
    // Unsubscribe will not try to remove it later. The life is copied, since each subscription
    // takes its own.
    _notifier->SubscribeCommand(_key, type, std::move(callback), _life);
    _subscribedCommands->push_back(type);
    return *this;
}

CommandSubscriber& CommandSubscriber::Subscribe(CommandType type, TransactionNotifier::CommandChain::Plain callback) {
    _notifier->SubscribeCommand(_key, type, std::move(callback), _life);
    _subscribedCommands->push_back(type);
    return *this;
}

CommandSubscriber& CommandSubscriber::Subscribe(CommandType type,
                                                TransactionNotifier::CommandChain::WithState callback) {
    _notifier->SubscribeCommand(_key, type, std::move(callback), _life);
    _subscribedCommands->push_back(type);
    return *this;
}

CommandSubscriber& CommandSubscriber::Subscribe(CommandType type,
                                                TransactionNotifier::CommandChain::WithArgumentAndState callback) {
    _notifier->SubscribeCommand(_key, type, std::move(callback), _life);
    _subscribedCommands->push_back(type);
    return *this;
}

void CommandSubscriber::Unsubscribe() {
    // A type subscribed twice is listed twice, and each pass removes one subscription of the key.
    // After subscribing types 3, 5 and 3, the loop makes three calls and both entries of type 3
    // are gone.
    for (const CommandType type : *_subscribedCommands) _notifier->UnsubscribeCommand(_key, type);
    // The list is shared, so this empties it for every copy of the subscriber, and a second
    // Unsubscribe does nothing.
    _subscribedCommands->clear();
}

}  // namespace Framework
