#pragma once
// A small synchronous bus of text topics, through which scene components and game code
// talk without holding references to each other. Topic subscribers of the sent topic
// are called first, then every feed subscriber. Each step calls a copy of its
// subscribers, so a callback may subscribe or unsubscribe during a send; the change
// applies from the next send. A callback's exception stops the send and reaches the
// sender. Main thread only.
#include <any>
#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "Core/DebugLogger.h"

namespace Framework {

using MessageTopicCallback = std::function<void(const std::any& argument)>;
using MessageFeedCallback = std::function<void(const std::string& topic, const std::any& argument)>;

class MessageBus {
public:
    using Key = const void*;

    static inline const Core::DebugLogger Logger{"MessageBus"};

    // A key that already has a feed is refused with ArgumentException.
    void SubscribeFeed(Key key, MessageFeedCallback callback);
    void UnsubscribeFeed(Key key);

    // A key already subscribed to the topic is refused with ArgumentException; one key
    // may subscribe to several topics.
    void SubscribeTopic(Key key, const std::string& topic, MessageTopicCallback callback);
    // Drops the topic once its last subscriber is gone. An unknown topic or key is
    // ignored.
    void UnsubscribeTopic(Key key, const std::string& topic);

    // The argument may be empty.
    void Send(const std::string& topic, const std::any& argument = {});

    bool HasTopic(const std::string& topic) const { return _topicCallbacks.count(topic) != 0; }

private:
    template <class C>
    using Table = std::vector<std::pair<Key, C>>;  // in subscription order

    Table<MessageFeedCallback> _feedCallbacks;
    std::map<std::string, Table<MessageTopicCallback>> _topicCallbacks;
};

}  // namespace Framework
