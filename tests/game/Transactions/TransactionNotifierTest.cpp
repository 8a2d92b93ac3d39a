// The notifier: call order, duplicate keys, unsubscribing from inside a callback, a
// throwing callback, nesting, and the callback kinds.
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "Framework/TransactionNotifier.h"
#include "engine/Core/Log.h"
#include "engine/Scene/GameObject.h"
#include "engine/Scene/SceneManager.h"

using Framework::CallbackState;
using Framework::Command;
using Framework::CommandSubscriber;
using Framework::CommandType;
using Framework::TransactionNotifier;
using Framework::TransactionType;

namespace {

// Distinct keys: only their addresses matter.
struct Keys {
    int A = 0, B = 0, C = 0;
};

// Keeps a copy of each command, so a test can look at it after the notification is over.
struct RecordingReceiver : Framework::ICommandReceiver {
    std::vector<Command> Received;
    void OnReceived(const Command& command) override { Received.push_back(command); }
};

}  // namespace

TEST(TransactionNotifierTest, SubscribersRunInSubscriptionOrderWithTheirCommand) {
    TransactionNotifier notifier;
    Keys keys;
    std::vector<std::string> calls;
    // A callback may take the command or nothing at all; both forms share one chain and keep their
    // order in it.
    notifier.SubscribeCommand(&keys.A, CommandType::GoldPlus, [&](const Command& c) {
        calls.push_back("A:" + std::to_string(c.Int1));
    });
    notifier.SubscribeCommand(&keys.B, CommandType::GoldPlus, [&] { calls.push_back("B"); });
    // GoldMinus is never sent, so a "C" in the list would mean that the command types are mixed
    // up.
    notifier.SubscribeCommand(&keys.C, CommandType::GoldMinus, [&] { calls.push_back("C"); });
    notifier.SubscribeTransaction(&keys.C, TransactionType::InteriorPurchase, [&] { calls.push_back("T"); });

    notifier.InvokeCommand(Command(CommandType::GoldPlus, 5));
    notifier.InvokeCommand(Command(CommandType::PencilPlus, 1));  // never subscribed: nothing
    // Transactions have chains of their own; C's transaction callback runs although its command
    // callback never does.
    notifier.InvokeTransaction(TransactionType::InteriorPurchase);
    EXPECT_EQ(calls, (std::vector<std::string>{"A:5", "B", "T"}));

    // A subscriber gets a copy: a change to it reaches nobody else.
    notifier.SubscribeCommand(&keys.A, CommandType::PencilPlus, [&](Command c) { c.Int1 = 99; });
    int seen = 0;
    notifier.SubscribeCommand(&keys.B, CommandType::PencilPlus, [&](const Command& c) { seen = c.Int1; });
    // A runs first and sets its copy to 99, yet B must still see 3.
    notifier.InvokeCommand(Command(CommandType::PencilPlus, 3));
    EXPECT_EQ(seen, 3);
}

TEST(TransactionNotifierTest, ADuplicateKeyIsCalledTwiceAndUnsubscribeRemovesTheNewer) {
    TransactionNotifier notifier;
    Keys keys;
    std::vector<int> calls;
    notifier.SubscribeCommand(&keys.A, CommandType::CatAdd, [&] { calls.push_back(1); });
    notifier.SubscribeCommand(&keys.B, CommandType::CatAdd, [&] { calls.push_back(2); });
    // Unlike the message bus, the notifier accepts the same key twice for one type. The second
    // entry takes its own place at the end.
    notifier.SubscribeCommand(&keys.A, CommandType::CatAdd, [&] { calls.push_back(3); });
    notifier.InvokeCommand(Command(CommandType::CatAdd));
    EXPECT_EQ(calls, (std::vector<int>{1, 2, 3}));

    calls.clear();
    // One call removes one entry, the newest of the key: 3 goes while 1 stays.
    EXPECT_TRUE(notifier.UnsubscribeCommand(&keys.A, CommandType::CatAdd));
    notifier.InvokeCommand(Command(CommandType::CatAdd));
    EXPECT_EQ(calls, (std::vector<int>{1, 2}));
}

TEST(TransactionNotifierTest, UnsubscribingUnknownKeysAndTypes) {
    TransactionNotifier notifier;
    Keys keys;
    Engine::LogCapture log;
    // A type nobody ever subscribed: false, silently.
    EXPECT_FALSE(notifier.UnsubscribeTransaction(&keys.A, TransactionType::NonogramWin));
    // Nobody has subscribed FlagSet yet, so there is no chain to search; after the subscription
    // below, the same call counts as an error.
    EXPECT_FALSE(notifier.UnsubscribeCommand(&keys.A, CommandType::FlagSet));
    EXPECT_TRUE(log.Lines().empty());

    // A key that is not in an existing chain: false and an error.
    notifier.SubscribeCommand(&keys.B, CommandType::FlagSet, [] {});
    EXPECT_FALSE(notifier.UnsubscribeCommand(&keys.A, CommandType::FlagSet));
    // Exactly one line also shows that the two calls above added none. It is fatal on failure
    // because the next line takes the first entry.
    ASSERT_EQ(log.Lines().size(), 1u);
    EXPECT_EQ(log.Lines()[0].Level, Engine::LogLevel::Error);
    EXPECT_TRUE(log.Contains("[CallbackChain] 주어진 키에 해당하는 콜백을 어떠한 방법으로도 찾을 수 없습니다: key="));
    // A chain stays valid once made, also when emptied.
    EXPECT_TRUE(notifier.UnsubscribeCommand(&keys.B, CommandType::FlagSet));
    EXPECT_TRUE(notifier.ChainOf(CommandType::FlagSet).IsValid());
    // In contrast, a type that was never subscribed has no valid chain.
    EXPECT_FALSE(notifier.ChainOf(CommandType::GoldPlus).IsValid());
}

TEST(TransactionNotifierTest, ASubscriberThatUnsubscribesItselfDoesNotDisturbTheNotification) {
    TransactionNotifier notifier;
    Keys keys;
    std::vector<std::string> calls;
    notifier.SubscribeCommand(&keys.A, CommandType::MissionComplete, [&] {
        calls.push_back("A");
        // The chain is changed while it is being walked. The current notification must still go on
        // to B and C as if nothing had happened.
        notifier.UnsubscribeCommand(&keys.A, CommandType::MissionComplete);
        // Removing a later subscriber, and adding a new one, wait for the next call.
        notifier.UnsubscribeCommand(&keys.C, CommandType::MissionComplete);
        // The new entry reuses the key that was removed just before, so the old and the new
        // callback of C can be told apart only by what they record.
        notifier.SubscribeCommand(&keys.C, CommandType::MissionComplete, [&] { calls.push_back("new"); });
    });
    notifier.SubscribeCommand(&keys.B, CommandType::MissionComplete, [&] { calls.push_back("B"); });
    notifier.SubscribeCommand(&keys.C, CommandType::MissionComplete, [&] { calls.push_back("C"); });

    notifier.InvokeCommand(Command(CommandType::MissionComplete));
    EXPECT_EQ(calls, (std::vector<std::string>{"A", "B", "C"}));
    calls.clear();
    notifier.InvokeCommand(Command(CommandType::MissionComplete));
    // A removed itself during the first call, so it does not add another entry here, and the chain
    // holds just B and the new callback.
    EXPECT_EQ(calls, (std::vector<std::string>{"B", "new"}));
}

TEST(TransactionNotifierTest, AThrowingCallbackIsLoggedAndTheOthersStillRun) {
    TransactionNotifier notifier;
    Keys keys;
    std::vector<std::string> calls;
    notifier.SubscribeCommand(&keys.A, CommandType::GoldPlus, [&] { calls.push_back("A"); });
    // Sits between A and C, so a "C" in the result proves that the chain went on after the
    // exception. The state given here is what the log line must show as text.
    notifier.SubscribeCommand(&keys.B, CommandType::GoldPlus, [&](const Command&, const CallbackState&) {
        throw std::runtime_error("boom");
    }, CallbackState(std::any(std::string("the state"))));
    notifier.SubscribeCommand(&keys.C, CommandType::GoldPlus, [&] { calls.push_back("C"); });
    // Not derived from std::exception, so a handler for that class alone would let it escape from
    // InvokeTransaction.
    notifier.SubscribeTransaction(&keys.A, TransactionType::ChoreComplete, [&] { throw 42; });
    notifier.SubscribeTransaction(&keys.B, TransactionType::ChoreComplete, [&] { calls.push_back("T"); });

    Engine::LogCapture log;
    notifier.InvokeCommand(Command(CommandType::GoldPlus, 3));
    notifier.InvokeTransaction(TransactionType::ChoreComplete);
    EXPECT_EQ(calls, (std::vector<std::string>{"A", "C", "T"}));
    EXPECT_TRUE(log.Contains("[CallbackChain] 콜백을 호출하던 도중 예외가 발생했습니다: key=" +
                             Framework::ToStringSafe(&keys.B) + ", state=the state, arg=(GoldPlus, 3, 0, null)"));
    // The text of the exception is logged too, not just the fact that one was thrown.
    EXPECT_TRUE(log.Contains("boom"));
    EXPECT_TRUE(log.Contains(", arg=ChoreComplete"));
}

TEST(TransactionNotifierTest, NestedNotificationsCallEachInnerSubscriberOnce) {
    TransactionNotifier notifier;
    Keys keys;
    std::vector<std::string> calls;
    // Lets only the first call of A send further notifications. Without it the inner CatAdd would
    // call A, which would send CatAdd again without end.
    bool nested = false;
    notifier.SubscribeCommand(&keys.A, CommandType::CatAdd, [&](const Command& c) {
        calls.push_back(c.Int1 == 1 ? "inner A" : "outer A");
        if (nested) return;
        nested = true;
        notifier.InvokeCommand(Command(CommandType::GoldPlus));
        // Int1 is 1 for the inner command only, which is how the callbacks tell the two levels
        // apart.
        notifier.InvokeCommand(Command(CommandType::CatAdd, 1));
    });
    notifier.SubscribeCommand(&keys.B, CommandType::CatAdd, [&](const Command& c) {
        calls.push_back(c.Int1 == 1 ? "inner B" : "outer B");
    });
    notifier.SubscribeCommand(&keys.A, CommandType::GoldPlus, [&] { calls.push_back("gold A"); });
    notifier.SubscribeCommand(&keys.B, CommandType::GoldPlus, [&] { calls.push_back("gold B"); });

    notifier.InvokeCommand(Command(CommandType::CatAdd));
    // A nested notification runs to its end before the outer one goes on: both gold callbacks and
    // both inner ones come before "outer B".
    EXPECT_EQ(calls, (std::vector<std::string>{"outer A", "gold A", "gold B", "inner A", "inner B", "outer B"}));
}

TEST(TransactionNotifierTest, CallbackKindsGetTheirArguments) {
    TransactionNotifier notifier;
    Keys keys;
    std::vector<std::string> calls;

    // The key as state for the one-object and (command, object) forms.
    notifier.SubscribeCommand(&keys.A, CommandType::InteriorAdd, [&](const CallbackState& state) {
        // With no state given, the chain passes the key as the state. As returns a pointer to the
        // stored value, hence the dereference before comparing.
        calls.push_back(*state.As<Framework::SubscriberKey>() == &keys.A ? "state=key" : "state=?");
    });
    // A second entry under key A, this time of the form that takes both the command and the state.
    notifier.SubscribeCommand(&keys.A, CommandType::InteriorAdd, [&](const Command& c, const CallbackState& state) {
        calls.push_back("cmd " + std::to_string(c.Int1) + (*state.As<Framework::SubscriberKey>() == &keys.A ? " key" : ""));
    });
    // An explicit state, and the key handed over too.
    notifier.SubscribeCommand(&keys.B, CommandType::InteriorAdd,
                              [&](Framework::SubscriberKey key, const Command&, const CallbackState& state) {
                                  // With an explicit state the key is no longer found in the
                                  // state, so this form receives it as an argument of its own.
                                  calls.push_back(std::string(key == &keys.B ? "key B " : "key? ") + *state.As<std::string>());
                              },
                              CallbackState(std::any(std::string("explicit"))));
    RecordingReceiver receiver;
    // No key is passed: the receiver is its own key, and the same object is handed in again to
    // unsubscribe.
    notifier.SubscribeCommand(receiver, CommandType::InteriorAdd);
    // A callback that is its own key.
    auto self = std::make_shared<const TransactionNotifier::CommandChain::WithArgument>(
        [&](const Command& c) { calls.push_back("self " + std::to_string(c.Int1)); });
    // The key is the address of the shared callback, so self.get() finds the entry again further
    // down.
    notifier.SubscribeCommand(CommandType::InteriorAdd, self);

    notifier.InvokeCommand(Command(CommandType::InteriorAdd, 305));
    // The receiver ran between "key B explicit" and "self 305" but writes to its own list, which
    // is checked next.
    EXPECT_EQ(calls, (std::vector<std::string>{"state=key", "cmd 305 key", "key B explicit", "self 305"}));
    ASSERT_EQ(receiver.Received.size(), 1u);
    EXPECT_EQ(receiver.Received[0].Int1, 305);

    EXPECT_TRUE(notifier.UnsubscribeCommand(receiver, CommandType::InteriorAdd));
    EXPECT_TRUE(notifier.UnsubscribeCommand(self.get(), CommandType::InteriorAdd));
    calls.clear();
    notifier.InvokeCommand(Command(CommandType::InteriorAdd, 1));
    // Five entries less the receiver and the self-keyed callback leave A's two and B's one.
    EXPECT_EQ(calls.size(), 3u);
    EXPECT_EQ(receiver.Received.size(), 1u);

    // An empty callback is of no kind the chain knows: skipped with an error.
    Engine::LogCapture log;
    notifier.SubscribeCommand(&keys.C, CommandType::HintItemUse, TransactionNotifier::CommandChain::Plain{});
    notifier.InvokeCommand(Command(CommandType::HintItemUse));
    EXPECT_TRUE(log.Contains("[CallbackChain] 처리되지 않은 콜백 타입입니다: "));
}

TEST(TransactionNotifierTest, TransactionSubscribersWithTheKeyAsState) {
    TransactionNotifier notifier;
    Keys keys;
    // Starts as null, so the comparison below also proves that the callback ran.
    Framework::SubscriberKey got = nullptr;
    notifier.SubscribeTransaction(&keys.A, TransactionType::CatRelationshipToMax,
                                  [&](const CallbackState& state) { got = *state.As<Framework::SubscriberKey>(); });
    // The transaction counterpart of the command receiver: it is handed the transaction type
    // itself.
    struct Receiver : Framework::ITransactionReceiver {
        std::vector<TransactionType> Got;
        void OnReceived(const TransactionType& t) override { Got.push_back(t); }
    } receiver;
    notifier.SubscribeTransaction(receiver, TransactionType::CatRelationshipToMax);
    notifier.InvokeTransaction(TransactionType::CatRelationshipToMax);
    EXPECT_EQ(got, &keys.A);
    EXPECT_EQ(receiver.Got, (std::vector<TransactionType>{TransactionType::CatRelationshipToMax}));
    // True means that the receiver object was found as its own key.
    EXPECT_TRUE(notifier.UnsubscribeTransaction(receiver, TransactionType::CatRelationshipToMax));
}

TEST(TransactionNotifierTest, CommandSubscriberDropsEverythingTogether) {
    TransactionNotifier notifier;
    Keys keys;
    std::vector<std::string> calls;
    // Binds the notifier and key A once, so the chained calls name only the command type and the
    // callback.
    CommandSubscriber subscriber(notifier, &keys.A);
    subscriber.Subscribe(CommandType::MissionStart, [&] { calls.push_back("start"); })
        .Subscribe(CommandType::MissionComplete, [&](const Command& c) { calls.push_back("complete " + std::to_string(c.Int1)); })
        .Subscribe(CommandType::CatAdd, [&](const CallbackState& state) {
            // The one-object form receives the subscriber's key, not the command.
            calls.push_back(*state.As<Framework::SubscriberKey>() == &keys.A ? "cat: key" : "cat: ?");
        });
    const CommandSubscriber copy = subscriber;  // copies share the list
    notifier.InvokeCommand(Command(CommandType::MissionStart));
    notifier.InvokeCommand(Command(CommandType::MissionComplete, 7));
    notifier.InvokeCommand(Command(CommandType::CatAdd, 3));
    EXPECT_EQ(calls, (std::vector<std::string>{"start", "complete 7", "cat: key"}));
    // The copy lists all three types.
    EXPECT_EQ(copy.SubscribedCommands().size(), 3u);

    // Takes back every subscription made through this subscriber. The copy's list becomes empty as
    // well, because it is the same list.
    subscriber.Unsubscribe();
    EXPECT_TRUE(copy.SubscribedCommands().empty());
    calls.clear();
    notifier.InvokeCommand(Command(CommandType::MissionStart));
    notifier.InvokeCommand(Command(CommandType::CatAdd));
    EXPECT_TRUE(calls.empty());
}

namespace {
// A subscriber whose callbacks capture itself, as the scene's listeners do.
struct Listener {
    // Every subscription is tied to Life, so none needs an unsubscribe. The callbacks hold this
    // object's address, so a copy would not be called in its place. The recorded number tells the
    // source: for Id 1, gold gives 1, the transaction 101 and the pencil command 201.
    explicit Listener(TransactionNotifier& notifier, std::vector<int>& calls, int id) : Calls(&calls), Id(id) {
        notifier.SubscribeCommand(this, CommandType::GoldPlus, [this](const Command&) { Calls->push_back(Id); }, Life.Life());
        notifier.SubscribeTransaction(this, TransactionType::NonogramWin, [this] { Calls->push_back(100 + Id); }, Life.Life());
        // The subscriber object is a temporary, gone at the end of the statement, but its
        // subscription remains: it ends with Life and not with the subscriber.
        Framework::CommandSubscriber(notifier, this, Life.Life())
            .Subscribe(CommandType::PencilPlus, [this](const Command&) { Calls->push_back(200 + Id); });
    }
    // Points to the test's list, which must outlive every notification that can still reach this
    // listener.
    std::vector<int>* Calls;
    int Id;
    // Its destruction ends the subscriptions. As the last member it is already built when the
    // constructor body uses it, and it is the first to be destroyed.
    Framework::LifeToken Life;
};

// The scene-side case: the subscription is tied to the component itself, with no token member.
class LifeProbe : public Engine::Component {
public:
    // Must be set before the first notification, since the callback dereferences it without a
    // check.
    std::vector<int>* Calls = nullptr;
    void Listen(TransactionNotifier& notifier) {
        notifier.SubscribeCommand(this, CommandType::GoldPlus, [this](const Command&) { Calls->push_back(7); },
                                  Framework::SubscriptionLife::Of(*this));
    }
};
}  // namespace

// A subscriber destroyed without unsubscribing is never called again: its subscriptions
// end with its life token (or with the scene component), and are dropped from the chain.
TEST(TransactionNotifierTest, ASubscriberDestroyedWithoutUnsubscribingIsNotCalled) {
    TransactionNotifier notifier;
    std::vector<int> calls;
    // Held by pointer so that the test can destroy this listener at a chosen moment while the
    // other lives on.
    auto gone = std::make_unique<Listener>(notifier, calls, 1);
    Listener kept(notifier, calls, 2);
    const Command gold = Command(CommandType::GoldPlus, 5, 0);
    notifier.InvokeCommand(gold);
    notifier.InvokeCommand(Command(CommandType::PencilPlus, 1, 0));
    notifier.InvokeTransaction(TransactionType::NonogramWin);
    // The order follows the three calls, and within each call the order of subscription.
    EXPECT_EQ(calls, (std::vector<int>{1, 2, 201, 202, 101, 102}));

    calls.clear();
    // Destroyed without any unsubscribe; calling one of its callbacks from here on would use a
    // dead object.
    gone.reset();
    notifier.InvokeCommand(gold);
    notifier.InvokeCommand(Command(CommandType::PencilPlus, 1, 0));
    notifier.InvokeTransaction(TransactionType::NonogramWin);
    EXPECT_EQ(calls, (std::vector<int>{2, 202, 102}));
    // The ended entry is skipped but still counted: one for the live listener and one for the
    // destroyed one.
    EXPECT_EQ(notifier.ChainOf(CommandType::GoldPlus).Count(), 2);
    Listener later(notifier, calls, 3);  // subscribing drops what is gone
    // The count is 2 again but for another reason: the dead entry was dropped and the new
    // listener's was added.
    EXPECT_EQ(notifier.ChainOf(CommandType::GoldPlus).Count(), 2);

    // A copied token is a life of its own and keeps nothing alive; End ends the
    // subscriptions made with the token at once.
    calls.clear();
    {
        Framework::LifeToken token;
        const Framework::LifeToken copy = token;
        notifier.SubscribeCommand(&token, CommandType::GoldPlus, [&calls](const Command&) { calls.push_back(9); }, token.Life());
        // The token is still in scope here, so it is End and not its destructor that silences the
        // callback. The copy is alive as well and must not keep the subscription going.
        token.End();
        notifier.InvokeCommand(gold);
        (void)copy;
    }
    // Only the listeners 2 and 3 answer; a 9 would mean that the ended token's callback still ran.
    EXPECT_EQ(calls, (std::vector<int>{2, 3}));
    EXPECT_TRUE(later.Life.Life().IsBound());
    // A life built by default is tied to nothing, unlike one taken from a token.
    EXPECT_FALSE(Framework::SubscriptionLife().IsBound());
}

TEST(TransactionNotifierTest, AComponentsSubscriptionEndsWhenItIsDestroyed) {
    TransactionNotifier notifier;
    std::vector<int> calls;
    auto* probe = Engine::GameObject::Create("Probe")->AddComponent<LifeProbe>();
    probe->Calls = &calls;
    probe->Listen(notifier);
    notifier.InvokeCommand(Command(CommandType::GoldPlus, 1, 0));
    // The callback holds the component's address, so the second command must skip it. The single 7
    // comes from the command before.
    Engine::DestroyImmediate(probe->gameObject());
    notifier.InvokeCommand(Command(CommandType::GoldPlus, 1, 0));
    EXPECT_EQ(calls, (std::vector<int>{7}));
}
