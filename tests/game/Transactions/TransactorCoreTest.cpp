// The transaction core's states: one open transaction, apply once, notify at the end
// while still open, and never left open by an exception.
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "Core/Exceptions.h"
#include "Framework/TransactorCore.h"
#include "engine/Core/Log.h"

using Framework::Command;
using Framework::CommandType;
using Framework::TransactionType;
using Framework::TransactorCore;

namespace {

// Records what it applied; throws for a chosen Int1.
class RecordingApplier : public Framework::ICommandApplier {
public:
    // Copies of the commands that went through, in order; a command that threw is not among them.
    std::vector<Command> Applied;
    // Compared with Int1 of each command. The default -1 matches no command these tests add, so
    // nothing throws until a test sets it.
    int ThrowOn = -1;
    void Apply(const Command& command) override {
        // Throws before recording, so the size of Applied counts successful changes and not
        // attempts.
        if (command.Int1 == ThrowOn) throw std::runtime_error("applier failed");
        Applied.push_back(command);
    }
};

class TransactorCoreTest : public ::testing::Test {
protected:
    // Applier and Notifier must be declared before Core: members are initialised in declaration
    // order, and Core's initialiser uses both.
    std::shared_ptr<RecordingApplier> Applier = std::make_shared<RecordingApplier>();
    std::shared_ptr<Framework::TransactionNotifier> Notifier = std::make_shared<Framework::TransactionNotifier>();
    // This member has the name of the Core namespace. Core::InvalidOperationException in the tests
    // still compiles, because lookup of a name before :: ignores variables.
    TransactorCore Core{Applier, Notifier};
    // Its address is the key under which the tests subscribe and unsubscribe; its value is not
    // read.
    int _key = 0;
};

}  // namespace

TEST_F(TransactorCoreTest, OnlyOneTransactionIsOpen) {
    Engine::LogCapture log;
    ASSERT_TRUE(Core.Begin(TransactionType::MissionStart));
    // A refused Begin reports false instead of throwing and leaves the first transaction open with
    // its type.
    EXPECT_FALSE(Core.Begin(TransactionType::MissionStart));
    EXPECT_TRUE(log.Contains("[TransactorCore] 이전 트랜잭션이 아직 끝나지 않았습니다: MissionStart"));
    EXPECT_EQ(Core.OpenType(), TransactionType::MissionStart);
    Core.End();
    EXPECT_FALSE(Core.IsRunning());

    // Drops the earlier refusal, so the next check sees what the surplus End logs. That End does
    // not throw either.
    log.Clear();
    Core.End();
    EXPECT_TRUE(log.Contains("[TransactorCore] 현재 트랜잭션이 진행 중이지 않습니다."));
}

TEST_F(TransactorCoreTest, EveryCommandIsAppliedOnceAndSubscribersRunAtTheEnd) {
    std::vector<std::string> calls;
    Notifier->SubscribeCommand(&_key, CommandType::GoldPlus, [&](const Command& c) {
        // Notes how many commands were applied at the moment of the call, which shows whether
        // applying and notifying are interleaved.
        calls.push_back("cmd " + std::to_string(c.Int1) + " applied " + std::to_string(Applier->Applied.size()));
    });
    Notifier->SubscribeTransaction(&_key, TransactionType::NonogramWin, [&] { calls.push_back("tx"); });

    ASSERT_TRUE(Core.Begin(TransactionType::NonogramWin));
    Core.AddCommand(Command(CommandType::GoldPlus, 1));
    Core.AddCommand(Command(CommandType::GoldPlus, 2));
    Core.Apply();
    Core.Apply();  // a second early apply changes nothing
    EXPECT_EQ(Applier->Applied.size(), 2u);
    EXPECT_TRUE(calls.empty());  // nobody is told before the end

    Core.End();
    EXPECT_EQ(Applier->Applied.size(), 2u);
    // Both lines say "applied 2": all changes are made before the first subscriber is told, and
    // the transaction's own subscriber comes after those of its commands.
    EXPECT_EQ(calls, (std::vector<std::string>{"cmd 1 applied 2", "cmd 2 applied 2", "tx"}));

    // Without an early apply, End applies; a command added after an early apply is
    // applied at the end rather than lost.
    Applier->Applied.clear();
    ASSERT_TRUE(Core.Begin(TransactionType::NonogramWin));
    Core.AddCommand(Command(CommandType::PencilPlus, 3));
    Core.Apply();
    Core.AddCommand(Command(CommandType::PencilPlus, 4));
    Core.End();
    ASSERT_EQ(Applier->Applied.size(), 2u);
    // Two entries with 4 in second place mean that 3 was not applied again by End and that 4 was
    // not skipped.
    EXPECT_EQ(Applier->Applied[1].Int1, 4);
}

TEST_F(TransactorCoreTest, AddingWithNoOpenTransactionThrowsAndLeaksNothing) {
    EXPECT_THROW(Core.AddCommand(Command(CommandType::GoldPlus, 7)), Core::InvalidOperationException);
    ASSERT_TRUE(Core.Begin(TransactionType::AdRewardPencil));
    // The refused command must not wait in the list for the next transaction, where End would
    // apply it.
    EXPECT_TRUE(Core.Commands().empty());
    Core.AddCommand(Command(CommandType::PencilPlus, 1));
    Core.End();
    ASSERT_EQ(Applier->Applied.size(), 1u);
    EXPECT_EQ(Applier->Applied[0].Type, CommandType::PencilPlus);
}

TEST_F(TransactorCoreTest, AnApplierExceptionLeavesNoTransactionOpen) {
    struct Case {
        const char* Name;
        bool EarlyApply;
    };
    // The same failure is taken through both routes that reach the applier, since each has to
    // close the transaction by itself.
    for (const Case c : {Case{"in End", false}, Case{"in an early Apply", true}}) {
        SCOPED_TRACE(c.Name);
        Applier->Applied.clear();
        // The middle one of three commands fails: 1 is applied, 2 throws, 3 is not tried, so
        // Applied ends with one entry.
        Applier->ThrowOn = 2;
        bool notified = false;
        Notifier->SubscribeTransaction(&_key, TransactionType::ChoreComplete, [&] { notified = true; });
        ASSERT_TRUE(Core.Begin(TransactionType::ChoreComplete));
        Core.AddCommand(Command(CommandType::GoldPlus, 1));
        Core.AddCommand(Command(CommandType::GoldPlus, 2));
        Core.AddCommand(Command(CommandType::GoldPlus, 3));
        if (c.EarlyApply)
            EXPECT_THROW(Core.Apply(), std::runtime_error);
        else
            EXPECT_THROW(Core.End(), std::runtime_error);
        // Closed: no roll-back of what was applied, nobody told, the next one opens.
        EXPECT_FALSE(Core.IsRunning());
        EXPECT_TRUE(Core.Commands().empty());
        EXPECT_EQ(Applier->Applied.size(), 1u);
        EXPECT_FALSE(notified);
        // Disarms the applier, so that the next transaction tests whether the core is free and not
        // the failure again.
        Applier->ThrowOn = -1;
        ASSERT_TRUE(Core.Begin(TransactionType::AdRewardPencil));
        Core.AddCommand(Command(CommandType::PencilPlus, 9));
        Core.End();
        EXPECT_EQ(Applier->Applied.back().Int1, 9);
        // The subscriber holds a reference to this round's notified, which goes out of scope here,
        // so it has to be removed first.
        Notifier->UnsubscribeTransaction(&_key, TransactionType::ChoreComplete);
    }
}

TEST_F(TransactorCoreTest, SubscribersSeeTheOpenTransactionButCannotChangeIt) {
    Engine::LogCapture log;
    std::vector<std::string> seen;
    // Runs inside End, after both commands were applied. It finds the pencil command although that
    // was added after the one it listens to.
    Notifier->SubscribeCommand(&_key, CommandType::ChoreReschedule, [&] {
        Command pencil;
        seen.push_back(Core.TryGetCommand(CommandType::PencilPlus, pencil) ? "pencil " + std::to_string(pencil.Int1) : "none");
        seen.push_back(Core.IsRunning() ? "running" : "idle");
        seen.push_back(Core.Begin(TransactionType::MissionStart) ? "began" : "refused");
        Core.AddCommand(Command(CommandType::GoldPlus, 100));  // throws; the notifier logs it
    });
    Notifier->SubscribeTransaction(&_key, TransactionType::ChoreComplete, [&] {
        // Ending from inside End is logged and has no effect, so the callback goes on to its last
        // line.
        Core.End();  // ignored
        Core.Apply();
        seen.push_back("tx");
    });
    ASSERT_TRUE(Core.Begin(TransactionType::ChoreComplete));
    Core.AddCommand(Command(CommandType::ChoreReschedule, 1800));
    Core.AddCommand(Command(CommandType::PencilPlus, 1));
    Core.End();
    EXPECT_EQ(seen, (std::vector<std::string>{"pencil 1", "running", "refused", "tx"}));
    // Still two: neither the refused gold command nor the nested Apply reached the applier.
    EXPECT_EQ(Applier->Applied.size(), 2u);
    EXPECT_FALSE(Core.IsRunning());
    EXPECT_TRUE(log.Contains("트랜잭션을 알리는 중에는 커맨드를 추가할 수 없습니다"));
    EXPECT_TRUE(log.Contains("트랜잭션을 알리는 중에는 끝낼 수 없습니다: ChoreComplete"));
}

TEST_F(TransactorCoreTest, ReadingCommands) {
    ASSERT_TRUE(Core.Begin(TransactionType::ChoreComplete));
    Core.AddCommand(Command(CommandType::GoldPlus, 5));
    Core.AddCommand(Command(CommandType::GoldPlus, 6));
    Command found;
    EXPECT_TRUE(Core.TryGetCommand(CommandType::GoldPlus, found));
    EXPECT_EQ(found.Int1, 5);  // the first of its type
    EXPECT_FALSE(Core.TryGetCommand(CommandType::PencilPlus, found));
    // A failed search resets the output to a default command, so the 5 found before cannot be
    // mistaken for a result.
    EXPECT_EQ(found, Command());
    EXPECT_EQ(Framework::TransactorUtils::GetCommand(Core, CommandType::GoldPlus).Int1, 5);
    // Caught by hand instead of with EXPECT_THROW, because the message must name the missing type.
    try {
        Framework::TransactorUtils::GetCommand(Core, CommandType::PencilPlus);
        ADD_FAILURE() << "found";
    } catch (const Core::InvalidOperationException& e) {
        EXPECT_STREQ(e.what(), "주어진 커맨드를 찾을 수 없습니다: PencilPlus");
    }
    Core.End();
}

TEST_F(TransactorCoreTest, AThrowingSubscriberNeitherStopsTheOthersNorKeepsTheTransactionOpen) {
    std::vector<std::string> calls;
    Notifier->SubscribeCommand(&_key, CommandType::GoldPlus, [&] { throw std::runtime_error("subscriber failed"); });
    // A second key, so two separate subscribers listen to one command type and the throwing one
    // was subscribed first.
    Notifier->SubscribeCommand(this, CommandType::GoldPlus, [&] { calls.push_back("gold"); });
    Notifier->SubscribeTransaction(&_key, TransactionType::InteriorPurchase, [&] { calls.push_back("tx"); });
    Engine::LogCapture log;
    ASSERT_TRUE(Core.Begin(TransactionType::InteriorPurchase));
    Core.AddCommand(Command(CommandType::GoldPlus, 1));
    // The subscriber's exception ends in the log and does not reach the caller, unlike one from
    // the applier.
    EXPECT_NO_THROW(Core.End());
    EXPECT_EQ(calls, (std::vector<std::string>{"gold", "tx"}));
    EXPECT_FALSE(Core.IsRunning());
    EXPECT_TRUE(log.Contains("subscriber failed"));
}
