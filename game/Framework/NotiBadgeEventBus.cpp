/*
 * Holds two listener maps, by badge id and by category, and serves both from Broadcast. An id
 * listener learns the new state, a category listener only which badge changed, so the latter must
 * look the state up elsewhere. Subscribe appends without checking the key, and Unsubscribe drops
 * all of that key's entries in the one list.
 */
#include "Framework/NotiBadgeEventBus.h"

namespace Framework {

void NotiBadgeEventBus::Subscribe(Key key, GameModels::NotiBadgeId id, std::function<void(bool on)> callback) {
    // A key added twice under one id is called twice per broadcast.
    _listeners[id].push_back(Listener{key, std::move(callback)});
}

void NotiBadgeEventBus::Subscribe(Key key, GameModels::NotiBadgeCategory category,
                                  std::function<void(std::uint8_t which)> callback) {
    _categoryListeners[category].push_back(CategoryListener{key, std::move(callback)});
}

void NotiBadgeEventBus::Unsubscribe(Key key, GameModels::NotiBadgeId id) {
    // The list stays in the map even when emptied; CountListeners gives 0 either way.
    if (const auto found = _listeners.find(id); found != _listeners.end())
        std::erase_if(found->second, [key](const Listener& l) { return l.Key == key; });
}

void NotiBadgeEventBus::Unsubscribe(Key key, GameModels::NotiBadgeCategory category) {
    if (const auto found = _categoryListeners.find(category); found != _categoryListeners.end())
        std::erase_if(found->second, [key](const CategoryListener& l) { return l.Key == key; });
}

void NotiBadgeEventBus::Broadcast(GameModels::NotiBadgeId id, bool on) {
    if (const auto found = _listeners.find(id); found != _listeners.end()) {
        const std::vector<Listener> listeners = found->second;
        for (const Listener& l : listeners)
            if (l.Callback) l.Callback(on);
    }
    if (const auto found = _categoryListeners.find(id.Category); found != _categoryListeners.end()) {
        // Taken after the id listeners ran, so a category listener they add or remove already
        // counts in this broadcast.
        const std::vector<CategoryListener> listeners = found->second;
        for (const CategoryListener& l : listeners)
            if (l.Callback) l.Callback(id.Which);
    }
}

int NotiBadgeEventBus::CountListeners(GameModels::NotiBadgeId id) const {
    const auto found = _listeners.find(id);
    return found == _listeners.end() ? 0 : static_cast<int>(found->second.size());
}

int NotiBadgeEventBus::CountListeners(GameModels::NotiBadgeCategory category) const {
    const auto found = _categoryListeners.find(category);
    return found == _categoryListeners.end() ? 0 : static_cast<int>(found->second.size());
}

}  // namespace Framework
