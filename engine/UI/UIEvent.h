#pragma once
// A list of callbacks, as UI components expose their events (a button's onClick, a
// toggle's onValueChanged). Listeners added or removed while it runs take effect on the
// next Invoke. An exception from a listener is logged and the others still run.
#include <cstdint>
#include <functional>
#include <vector>

#include "engine/Core/Log.h"

namespace Engine {

template <class... Args>
class UIEvent {
public:
    using Listener = std::function<void(Args...)>;
    using ListenerId = std::uint64_t;

    ListenerId AddListener(Listener fn) {
        _listeners.push_back({_next, std::move(fn)});
        return _next++;
    }
    void RemoveListener(ListenerId id) {
        std::erase_if(_listeners, [&](const Entry& e) { return e.Id == id; });
    }
    void RemoveAllListeners() { _listeners.clear(); }
    int ListenerCount() const { return static_cast<int>(_listeners.size()); }
    void Invoke(Args... args) {
        auto copy = _listeners;
        for (auto& e : copy) {
            try {
                e.Fn(args...);
            } catch (const std::exception& ex) {
                Log::Exception(ex);
            }
        }
    }

private:
    struct Entry {
        ListenerId Id;
        Listener Fn;
    };
    std::vector<Entry> _listeners;
    ListenerId _next = 1;
};

}  // namespace Engine
