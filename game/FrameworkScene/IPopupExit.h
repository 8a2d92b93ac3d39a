#pragma once
// How a popup closes: the exit on its root object raises BeforeExit (the popup stack
// takes the popup out of the back-key chain and returns its blocker), performs its own
// exit step, and raises AfterExit (a kept instance goes back to the stage). Listeners
// are keyed, so one listener object can serve many popups and remove itself.
#include <functional>
#include <utility>
#include <vector>

namespace Engine {
class GameObject;
}

namespace Framework {

using PopupExitListener = std::function<void(Engine::GameObject* popup)>;
using PopupExitListenerKey = const void*;

class IPopupExit {
public:
    virtual ~IPopupExit() = default;
    virtual void AddBeforeExit(PopupExitListenerKey key, PopupExitListener listener) = 0;
    virtual void RemoveBeforeExit(PopupExitListenerKey key) = 0;
    virtual void AddAfterExit(PopupExitListenerKey key, PopupExitListener listener) = 0;
    virtual void RemoveAfterExit(PopupExitListenerKey key) = 0;
    virtual void Exit() = 0;
};

// A multicast event of exit listeners, called in the order they were added, over a
// copy so that a listener may remove itself.
class PopupExitEvent {
public:
    void Add(PopupExitListenerKey key, PopupExitListener listener) { _entries.emplace_back(key, std::move(listener)); }
    void Remove(PopupExitListenerKey key) {
        for (auto it = _entries.begin(); it != _entries.end(); ++it)
            if (it->first == key) {
                _entries.erase(it);
                return;
            }
    }
    void Raise(Engine::GameObject* popup) const {
        auto copy = _entries;
        for (auto& [key, fn] : copy)
            if (fn) fn(popup);
    }
    int Count() const { return static_cast<int>(_entries.size()); }

private:
    std::vector<std::pair<PopupExitListenerKey, PopupExitListener>> _entries;
};

}  // namespace Framework
