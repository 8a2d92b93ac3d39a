// The badge broadcast daemon: the marks and unmarks of a transaction reach the badge
// event bus when it ends, and nothing after the daemon is disposed.
#include <gtest/gtest.h>

#include <memory>
#include <utility>
#include <vector>

#include "Framework/NotiBadgeEventBus.h"
#include "GameServices/Commands.h"
#include "GameUtils/NotiBadgeBroadcastDaemon.h"
#include "game/Transactions/TransactionsFixture.h"

namespace {

using GameModels::NotiBadgeCategory;
using GameModels::NotiBadgeId;

// Collects in Seen the on/off events that the bus delivers for the ids a test listens to. A test
// subscribes, builds the daemon over the fixture's Notifier and Bus, then runs transactions
// through Tx and compares Seen with the expected sequence.
class NotiBadgeBroadcastDaemonTest : public TransactionsTest::RecordFixture {
protected:
    std::shared_ptr<Framework::NotiBadgeEventBus> Bus = std::make_shared<Framework::NotiBadgeEventBus>();
    std::vector<std::pair<int, bool>> Seen;  // (which, on)

    // The lambda copies id because it runs later, during a broadcast, when the parameter is gone.
    // Just Which is recorded, so badges of two categories with the same Which would look alike in
    // Seen.
    void Listen(NotiBadgeId id) {
        Bus->Subscribe(this, id, [this, id](bool on) { Seen.emplace_back(id.Which, on); });
    }
    void RunTransaction(std::vector<Framework::Command> commands) {
        // A failed ASSERT leaves this helper but not the test that called it.
        ASSERT_TRUE(Tx->Begin(Framework::TransactionType::MissionStart));
        for (const auto& command : commands) Tx->AddCommand(command);
        Tx->End();
    }
};

TEST_F(NotiBadgeBroadcastDaemonTest, BroadcastsMarksAndUnmarksUntilDisposed) {
    const NotiBadgeId first(NotiBadgeCategory::NewShard, 1);
    const NotiBadgeId second(NotiBadgeCategory::NewShard, 2);
    Listen(first);
    Listen(second);
    GameUtils::NotiBadgeBroadcastDaemon daemon(Notifier, Bus);

    // Two marks in one transaction must arrive as two events, in command order.
    RunTransaction({GameServices::NotiBadgeMarkCommand(first), GameServices::NotiBadgeMarkCommand(second)});
    RunTransaction({GameServices::NotiBadgeUnmarkCommand(first)});
    EXPECT_EQ(Seen, (std::vector<std::pair<int, bool>>{{1, true}, {2, true}, {1, false}}));

    daemon.Dispose();
    // The second Dispose checks that repeating it does no harm.
    daemon.Dispose();
    Seen.clear();
    RunTransaction({GameServices::NotiBadgeMarkCommand(first)});
    EXPECT_TRUE(Seen.empty());
}

TEST_F(NotiBadgeBroadcastDaemonTest, WithoutANotifierOrBusItIsInert) {
    GameUtils::NotiBadgeBroadcastDaemon noBus(Notifier, nullptr);
    GameUtils::NotiBadgeBroadcastDaemon noNotifier(nullptr, Bus);
    RunTransaction({GameServices::NotiBadgeMarkCommand(NotiBadgeId(NotiBadgeCategory::NewShard, 1))});
    EXPECT_TRUE(Seen.empty());
}

}  // namespace
