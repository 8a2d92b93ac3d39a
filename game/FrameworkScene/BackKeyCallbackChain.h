#pragma once
// A handler's own list of back-key callbacks, in ascending priority and, among equal
// priorities, the most recently pushed first. The capacity given is only a first
// reservation: the chain grows without bound.
#include <vector>

#include "FrameworkScene/IBackKeyDelegate.h"

namespace Framework {

class BackKeyCallbackChain {
public:
    explicit BackKeyCallbackChain(int capacity = 4) { _callbacks.reserve(static_cast<std::size_t>(capacity)); }

    int IndexOf(BackKeyKey key) const;
    void Push(BackKeyKey key, int priority, BackKeyCallback callback);
    void Erase(BackKeyKey key);
    // Walks the entries from the first until one consumes the key; false when none did.
    // The walk is over the live list: a callback that changes its own chain must consume.
    bool Invoke();

    int Count() const { return static_cast<int>(_callbacks.size()); }
    void Clear() { _callbacks.clear(); }

private:
    struct Entry {
        BackKeyKey Key;
        BackKeyCallback Callback;
        int Priority;
    };
    std::vector<Entry> _callbacks;
};

}  // namespace Framework
