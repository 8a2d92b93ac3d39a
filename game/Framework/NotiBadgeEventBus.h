#pragma once
// Tells badge views that a badge was marked or unmarked. Listeners subscribe to one
// badge id (told whether it is now marked) or to a whole category (told which id of it
// changed). A broadcast calls the listeners of the exact id first, then those of its
// category, each in subscription order and each on a copy of its list, so a listener
// may subscribe or unsubscribe from inside its callback; the change applies from the
// next broadcast. Listeners' exceptions are not caught. One bus for the run; main
// thread only.
#include <cstdint>
#include <functional>
#include <map>
#include <unordered_map>
#include <vector>

#include "GameModels/NotiBadgeId.h"

namespace Framework {

class NotiBadgeEventBus {
public:
    using Key = const void*;

    struct Listener {
        const void* Key = nullptr;
        std::function<void(bool on)> Callback;
    };
    struct CategoryListener {
        const void* Key = nullptr;
        std::function<void(std::uint8_t which)> Callback;
    };

    NotiBadgeEventBus() { _listeners.reserve(4); }

    // The same key may be added several times.
    void Subscribe(Key key, GameModels::NotiBadgeId id, std::function<void(bool on)> callback);
    void Subscribe(Key key, GameModels::NotiBadgeCategory category, std::function<void(std::uint8_t which)> callback);
    // Removes every entry of the key from that list; nothing when there is none.
    void Unsubscribe(Key key, GameModels::NotiBadgeId id);
    void Unsubscribe(Key key, GameModels::NotiBadgeCategory category);

    void Broadcast(GameModels::NotiBadgeId id, bool on);

    int CountListeners(GameModels::NotiBadgeId id) const;
    int CountListeners(GameModels::NotiBadgeCategory category) const;

private:
    std::unordered_map<GameModels::NotiBadgeId, std::vector<Listener>, GameModels::NotiBadgeId::Comparer,
                       GameModels::NotiBadgeId::Comparer>
        _listeners;
    std::map<GameModels::NotiBadgeCategory, std::vector<CategoryListener>> _categoryListeners;
};

}  // namespace Framework
