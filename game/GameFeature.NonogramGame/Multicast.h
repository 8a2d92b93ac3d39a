#pragma once
// A multicast callback: subscribers in the order added, each under an id for removal.
// Raising calls a copy of the list, so subscribers may come and go during a call.
#include <algorithm>
#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

namespace GameFeature::NonogramGame {

template <class... Args>
class Multicast {
public:
    using Handler = std::function<void(Args...)>;
    using Id = std::uint64_t;

    Id Add(Handler handler) {
        _handlers.emplace_back(_next, std::move(handler));
        return _next++;
    }
    void Remove(Id id) {
        std::erase_if(_handlers, [id](const auto& e) { return e.first == id; });
    }
    bool IsEmpty() const { return _handlers.empty(); }
    int Count() const { return static_cast<int>(_handlers.size()); }
    // Raised only when someone listens.
    void Invoke(Args... args) const {
        if (_handlers.empty()) return;
        if (_handlers.size() == 1) {
            auto h = _handlers.front().second;  // may remove itself
            if (h) h(args...);
            return;
        }
        auto copy = _handlers;
        for (auto& [id, h] : copy)
            if (h) h(args...);
    }

private:
    std::vector<std::pair<Id, Handler>> _handlers;
    Id _next = 1;
};

}  // namespace GameFeature::NonogramGame
