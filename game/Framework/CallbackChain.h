#pragma once
// The subscribers of one command type or one transaction type, in subscription order.
// A chain is a value wrapping one shared list; the list is made at the first
// subscription and never dropped. Calling a chain works on a copy of its entries, so a
// subscriber may subscribe or unsubscribe (itself or others) while it is being called:
// every entry present when the call began is called once, a new one from the next call.
#include <any>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <string>
#include <typeinfo>
#include <variant>
#include <vector>

#include "Core/DebugLogger.h"
#include "Framework/Command.h"

namespace Engine {
class Component;
namespace Detail {
struct LifeState;
}
}  // namespace Engine

namespace Framework {

// Identifies a subscription for removal; compared by address.
using SubscriberKey = const void*;

// How long a subscription lives. Unbound (the default), until it is unsubscribed.
// Bound, it also ends once its subscriber is gone: a subscriber destroyed without
// unsubscribing is skipped from then on, never called (its callbacks capture it).
class SubscriptionLife {
public:
    SubscriptionLife() = default;
    // Ends when the token has no owner left (a subscriber's LifeToken).
    static SubscriptionLife Of(const std::shared_ptr<const void>& token);
    // Ends when the scene component is destroyed.
    static SubscriptionLife Of(const Engine::Component& component);

    bool IsBound() const { return _bound; }
    bool HasEnded() const;

private:
    std::weak_ptr<const void> _token;
    std::shared_ptr<const Engine::Detail::LifeState> _component;
    bool _bound = false;
};

// A subscriber's own life: keep one as a member and subscribe with Life(), and the
// subscriptions end when the subscriber is destroyed. A copy or a move is a new life
// (callbacks captured the old object's address), so it never extends the original's.
class LifeToken {
public:
    LifeToken() = default;
    LifeToken(const LifeToken&) : LifeToken() {}
    LifeToken(LifeToken&&) noexcept : LifeToken() {}
    LifeToken& operator=(const LifeToken&) { return *this; }
    LifeToken& operator=(LifeToken&&) noexcept { return *this; }

    SubscriptionLife Life() const { return SubscriptionLife::Of(_token); }
    // Ends every subscription made with Life() now.
    void End() { _token = std::make_shared<const int>(0); }

private:
    std::shared_ptr<const void> _token = std::make_shared<const int>(0);
};

// The object handed to the callback kinds that take one. It holds any copyable value
// (often the subscriber's key); an empty state is null.
class CallbackState {
public:
    CallbackState() = default;
    explicit CallbackState(std::any value) : _value(std::move(value)) {}
    static CallbackState OfKey(SubscriberKey key) { return CallbackState(std::any(key)); }

    bool IsNull() const { return !_value.has_value(); }
    const std::any& Value() const { return _value; }
    // The held value when it is a T, else null.
    template <class T>
    const T* As() const {
        return std::any_cast<T>(&_value);
    }

private:
    std::any _value;
};

// A subscriber object that takes notifications through one method.
template <class T>
class ITransactionNotifierReceiver {
public:
    virtual ~ITransactionNotifierReceiver() = default;
    virtual void OnReceived(const T& argument) = 0;
};
using ICommandReceiver = ITransactionNotifierReceiver<Command>;
using ITransactionReceiver = ITransactionNotifierReceiver<TransactionType>;

// Texts for the error lines: "null" for a null key, state or receiver.
std::string ToStringSafe(SubscriberKey key);
std::string ToStringSafe(const CallbackState& state);
std::string ToStringSafe(const Command& command);
std::string ToStringSafe(TransactionType type);

namespace Detail {
extern const Core::DebugLogger CallbackChainLogger;
}

template <class T>
class CallbackChain {
public:
    using Plain = std::function<void()>;
    using WithState = std::function<void(const CallbackState&)>;
    using WithArgument = std::function<void(const T&)>;
    using WithArgumentAndState = std::function<void(const T&, const CallbackState&)>;
    using WithKeyArgumentAndState = std::function<void(SubscriberKey, const T&, const CallbackState&)>;
    using Receiver = ITransactionNotifierReceiver<T>*;
    // monostate (or an empty function) is a callback of no kind the chain knows.
    using Callback = std::variant<std::monostate, Plain, WithState, WithArgument, WithArgumentAndState,
                                  WithKeyArgumentAndState, Receiver>;

    struct Entry {
        SubscriberKey Key = nullptr;
        std::shared_ptr<const Callback> Function;  // shared, so copying an entry never allocates
        CallbackState State;
        SubscriptionLife Life;
    };

    static const Core::DebugLogger& Logger() { return Detail::CallbackChainLogger; }

    bool IsValid() const { return _list != nullptr; }
    int Count() const { return _list ? static_cast<int>(_list->size()) : 0; }

    // Entries whose subscriber is gone are dropped here.
    void Add(SubscriberKey key, Callback callback, CallbackState state = {}, SubscriptionLife life = {}) {
        if (!_list) {
            _list = std::make_shared<std::vector<Entry>>();
            _list->reserve(4);
        }
        std::erase_if(*_list, [](const Entry& e) { return e.Life.HasEnded(); });
        _list->push_back(Entry{key, std::make_shared<const Callback>(std::move(callback)), std::move(state), std::move(life)});
    }

    // Removes the newest entry with this key. False when there is none.
    bool Remove(SubscriberKey key) {
        if (!_list) return false;
        for (std::size_t i = _list->size(); i-- > 0;) {
            if ((*_list)[i].Key == key) {
                _list->erase(_list->begin() + static_cast<std::ptrdiff_t>(i));
                return true;
            }
        }
        return false;
    }

    // Removes the newest entry whose callback is this receiver.
    bool RemoveByCallback(const ITransactionNotifierReceiver<T>* receiver) {
        if (!_list) return false;
        for (std::size_t i = _list->size(); i-- > 0;) {
            const auto* r = std::get_if<Receiver>((*_list)[i].Function.get());
            if (r && *r == receiver) {
                _list->erase(_list->begin() + static_cast<std::ptrdiff_t>(i));
                return true;
            }
        }
        return false;
    }

    void Invoke(const T& argument) const {
        if (!_list || _list->empty()) return;
        // The shared buffer serves the outermost call; a nested call (a subscriber
        // that causes another notification) takes a list of its own.
        std::vector<Entry>& shared = SharedBuffer();
        std::vector<Entry> own;
        std::vector<Entry>& buffer = shared.empty() ? shared : own;
        buffer.assign(_list->begin(), _list->end());
        struct Clear {
            std::vector<Entry>& List;
            ~Clear() { List.clear(); }
        } clear{buffer};
        for (const Entry& entry : buffer) Call(entry, argument);
    }

private:
    static std::vector<Entry>& SharedBuffer() {
        static std::vector<Entry> buffer = [] {
            std::vector<Entry> b;
            b.reserve(8);
            return b;
        }();
        return buffer;
    }

    template <class... Overloads>
    struct Visitor : Overloads... {
        using Overloads::operator()...;
    };
    template <class... Overloads>
    Visitor(Overloads...) -> Visitor<Overloads...>;

    static bool IsEmpty(const Callback& callback) {
        return std::visit(Visitor{[](const std::monostate&) { return true; },
                                  [](const Receiver& r) { return r == nullptr; },
                                  [](const auto& f) { return !static_cast<bool>(f); }},
                          callback);
    }

    static void Call(const Entry& entry, const T& argument) {
        if (entry.Life.HasEnded()) return;  // its subscriber is gone
        const Callback& callback = *entry.Function;
        if (IsEmpty(callback)) {
            Logger().Error(std::string("처리되지 않은 콜백 타입입니다: ") + KindName(callback));
            return;
        }
        try {
            std::visit(Visitor{[](const std::monostate&) {},
                               [](const Plain& f) { f(); },
                               [&](const WithState& f) { f(entry.State); },
                               [&](const WithArgument& f) { f(argument); },
                               [&](const WithArgumentAndState& f) { f(argument, entry.State); },
                               [&](const WithKeyArgumentAndState& f) { f(entry.Key, argument, entry.State); },
                               [&](const Receiver& r) { r->OnReceived(argument); }},
                       callback);
        } catch (...) {
            Logger().Error("콜백을 호출하던 도중 예외가 발생했습니다: key=" + ToStringSafe(entry.Key) +
                           ", state=" + ToStringSafe(entry.State) + ", arg=" + ToStringSafe(argument));
            Logger().Exception(std::current_exception());
        }
    }

    static std::string KindName(const Callback& callback) {
        if (std::holds_alternative<std::monostate>(callback)) return "null";
        if (std::holds_alternative<Receiver>(callback)) return "null receiver";
        return std::visit([](const auto& f) -> std::string { return std::string("empty ") + typeid(f).name(); }, callback);
    }

    std::shared_ptr<std::vector<Entry>> _list;
};

}  // namespace Framework
