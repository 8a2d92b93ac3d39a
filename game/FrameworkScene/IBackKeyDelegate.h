#pragma once
// Receivers of the back key. A delegate answers whether it consumed the key (no later
// receiver is asked then). A handler also keeps a chain of callbacks of its own, asked
// in ascending priority, the most recently pushed first among equal priorities.
#include <functional>
#include <variant>

namespace Framework {

class IBackKeyDelegate {
public:
    virtual ~IBackKeyDelegate() = default;
    virtual bool Invoke() = 0;
};

// Identifies an entry of a chain (compared by address).
using BackKeyKey = const void*;

// The callback kinds a chain understands. The two actions always consume the key;
// the predicates and delegates consume it when they return true.
using BackKeyCallback = std::variant<std::monostate,
                                     std::function<void()>,                // plain action
                                     std::function<void(BackKeyKey)>,      // action taking the key
                                     std::function<bool()>,                // predicate
                                     std::function<bool(BackKeyKey)>,      // predicate taking the key
                                     IBackKeyDelegate*>;

class IBackKeyHandler : public IBackKeyDelegate {
public:
    // The index of the last entry with the key, or -1.
    virtual int IndexOf(BackKeyKey key) const = 0;
    virtual void Internal_Push(BackKeyKey key, int priority, BackKeyCallback callback) = 0;
    // Removes the last entry with the key, if any.
    virtual void Erase(BackKeyKey key) = 0;
};

}  // namespace Framework
