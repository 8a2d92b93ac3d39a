// The message bus: topics before feeds, duplicate keys, topics dropped when empty, and
// changes made during a send.
#include <gtest/gtest.h>

#include <any>
#include <string>
#include <vector>

#include "Core/Exceptions.h"
#include "Framework/MessageBus.h"

using Framework::MessageBus;

namespace {
// The addresses of these members serve as subscriber keys, so one object gives three distinct
// keys; the int values are never read.
struct Keys {
    int A = 0, B = 0, C = 0;
};
// An empty any, which is what a Send without an argument delivers, becomes "null". Anything else
// must hold a std::string, or any_cast throws std::bad_any_cast.
std::string Text(const std::any& argument) {
    if (!argument.has_value()) return "null";
    return std::any_cast<std::string>(argument);
}
}  // namespace

TEST(MessageBusTest, TopicSubscribersComeBeforeFeedsAndFeedsHearEverything) {
    MessageBus bus;
    Keys keys;
    std::vector<std::string> calls;
    // Subscribed before the topic callback yet expected after it, so the order comes from the kind
    // of subscriber and not from the time of subscribing.
    bus.SubscribeFeed(&keys.A, [&](const std::string& topic, const std::any& arg) {
        calls.push_back("feed " + topic + " " + Text(arg));
    });
    bus.SubscribeTopic(&keys.B, "FINGERGUIDE_NONOGRAM", [&](const std::any& arg) { calls.push_back("topic " + Text(arg)); });

    bus.Send("FINGERGUIDE_NONOGRAM");
    // No topic of this name has a subscriber, but the feed must still hear it, with the name and
    // the argument.
    bus.Send("NOBODY", std::string("x"));
    EXPECT_EQ(calls, (std::vector<std::string>{"topic null", "feed FINGERGUIDE_NONOGRAM null", "feed NOBODY x"}));
}

TEST(MessageBusTest, DuplicateKeysAreRefused) {
    MessageBus bus;
    Keys keys;
    bus.SubscribeTopic(&keys.A, "one", [](const std::any&) {});
    EXPECT_THROW(bus.SubscribeTopic(&keys.A, "one", [](const std::any&) {}), Core::ArgumentException);
    // A key has to be unique within one topic only, so the same key may join a second topic.
    EXPECT_NO_THROW(bus.SubscribeTopic(&keys.A, "two", [](const std::any&) {}));
    // Feeds keep their keys apart from topics: A already sits in two topics and is still accepted
    // here once.
    bus.SubscribeFeed(&keys.A, [](const std::string&, const std::any&) {});
    EXPECT_THROW(bus.SubscribeFeed(&keys.A, [](const std::string&, const std::any&) {}), Core::ArgumentException);
    // Unknown keys and topics are ignored.
    EXPECT_NO_THROW(bus.UnsubscribeTopic(&keys.B, "one"));
    EXPECT_NO_THROW(bus.UnsubscribeTopic(&keys.A, "three"));
    EXPECT_NO_THROW(bus.UnsubscribeFeed(&keys.B));
}

TEST(MessageBusTest, ATopicGoesWithItsLastSubscriberAndComesBack) {
    MessageBus bus;
    Keys keys;
    int calls = 0;
    bus.SubscribeTopic(&keys.A, "t", [&](const std::any&) { ++calls; });
    bus.SubscribeTopic(&keys.B, "t", [&](const std::any&) { ++calls; });
    bus.UnsubscribeTopic(&keys.A, "t");
    // B is still subscribed, so the topic must survive A's leaving.
    EXPECT_TRUE(bus.HasTopic("t"));
    bus.UnsubscribeTopic(&keys.B, "t");
    EXPECT_FALSE(bus.HasTopic("t"));
    bus.Send("t");
    EXPECT_EQ(calls, 0);
    // Key A was used for this topic before; since it was removed, subscribing it again is no
    // duplicate.
    bus.SubscribeTopic(&keys.A, "t", [&](const std::any&) { ++calls; });
    bus.Send("t");
    EXPECT_EQ(calls, 1);
}

TEST(MessageBusTest, ChangesDuringASendApplyFromTheNextOne) {
    MessageBus bus;
    Keys keys;
    std::vector<std::string> calls;
    bus.SubscribeTopic(&keys.A, "t", [&](const std::any&) {
        calls.push_back("A");
        // The callback removes its own entry while it runs, then adds C to the same topic. The
        // running send must neither break nor call C.
        bus.UnsubscribeTopic(&keys.A, "t");
        bus.SubscribeTopic(&keys.C, "t", [&](const std::any&) { calls.push_back("C"); });
    });
    bus.SubscribeFeed(&keys.B, [&](const std::string&, const std::any&) {
        calls.push_back("feed");
        bus.UnsubscribeFeed(&keys.B);
    });
    bus.Send("t");
    EXPECT_EQ(calls, (std::vector<std::string>{"A", "feed"}));
    calls.clear();
    // By now A and the feed have removed themselves and C is the only subscriber left.
    bus.Send("t");
    EXPECT_EQ(calls, (std::vector<std::string>{"C"}));
}

TEST(MessageBusTest, AThrowingCallbackStopsTheSend) {
    MessageBus bus;
    Keys keys;
    bool fed = false;
    bus.SubscribeTopic(&keys.A, "t", [](const std::any&) { throw std::runtime_error("stop"); });
    bus.SubscribeFeed(&keys.B, [&](const std::string&, const std::any&) { fed = true; });
    EXPECT_THROW(bus.Send("t"), std::runtime_error);
    // The exception leaves Send during the topic step, so the feeds, which come later, are not
    // reached.
    EXPECT_FALSE(fed);
}
