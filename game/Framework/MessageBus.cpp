/*
 * Keeps one callback table for feeds and one per topic, with entries found by key. Send calls the
 * topic's callbacks and then the feeds directly, returning once the last has run. Subscribing
 * refuses a taken key; unsubscribing ignores a missing one.
 */
#include "Framework/MessageBus.h"

#include <algorithm>

#include "Core/Exceptions.h"

namespace Framework {

namespace {

template <class C>
bool Contains(const std::vector<std::pair<MessageBus::Key, C>>& table, MessageBus::Key key) {
    return std::any_of(table.begin(), table.end(), [key](const auto& entry) { return entry.first == key; });
}

}  // namespace

void MessageBus::SubscribeFeed(Key key, MessageFeedCallback callback) {
    if (Contains(_feedCallbacks, key))
        throw Core::ArgumentException("An item with the same key has already been added.", "key");
    _feedCallbacks.emplace_back(key, std::move(callback));
}

void MessageBus::UnsubscribeFeed(Key key) {
    std::erase_if(_feedCallbacks, [key](const auto& entry) { return entry.first == key; });
}

void MessageBus::SubscribeTopic(Key key, const std::string& topic, MessageTopicCallback callback) {
    // Creates the topic's table if missing; a refused key cannot leave an empty one behind,
    // because a duplicate implies an existing entry.
    auto& table = _topicCallbacks[topic];
    if (Contains(table, key)) throw Core::ArgumentException("An item with the same key has already been added.", "key");
    table.emplace_back(key, std::move(callback));
}

void MessageBus::UnsubscribeTopic(Key key, const std::string& topic) {
    const auto found = _topicCallbacks.find(topic);
    if (found == _topicCallbacks.end()) return;
    auto& table = found->second;
    const auto removed = std::erase_if(table, [key](const auto& entry) { return entry.first == key; });
    if (removed != 0 && table.empty()) _topicCallbacks.erase(found);
}

void MessageBus::Send(const std::string& topic, const std::any& argument) {
    if (const auto found = _topicCallbacks.find(topic); found != _topicCallbacks.end()) {
        // A callback may remove the topic's last subscriber, which erases this table, so the loop
        // needs its own copy.
        const auto callbacks = found->second;
        for (const auto& entry : callbacks)
            if (entry.second) entry.second(argument);
    }
    // Copied only after the topic callbacks ran, so a feed they added already gets this message.
    const auto feeds = _feedCallbacks;
    for (const auto& entry : feeds)
        if (entry.second) entry.second(topic, argument);
}

}  // namespace Framework
