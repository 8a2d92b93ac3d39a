/*
 * Checks WhenAll and WhenAny over tasks that end at known frames: a step is 0.1 s, so a delay of
 * 0.3 s ends in the third step. WhenAll waits for its last task and gives results by argument
 * position; WhenAny gives the index of the first to complete, or its failure. Failures of the
 * other tasks are followed into the fixture's Unhandled list.
 */
#include "TaskFixture.h"

namespace EngineTests {
namespace {

using Engine::DelayType;
using Engine::Task;
using Engine::TaskCompletionSource;

class WhenAllTest : public TaskFixture {};

Task<int> ValueAfter(double seconds, int value) {
    co_await Engine::Delay(seconds);
    co_return value;
}
Task<int> FailAfter(double seconds, std::string message) {
    co_await Engine::Delay(seconds);
    throw std::runtime_error(message);
}

TEST_F(WhenAllTest, VariadicWhenAllGivesResultsInArgumentOrderWhenTheLastEnds) {
    auto all = Engine::WhenAll(ValueAfter(0.3, 3), ValueAfter(0.1, 1), Engine::Tasks::FromResult(7));
    Step(2);
    EXPECT_FALSE(all.IsCompleted());
    Step(1);
    ASSERT_TRUE(all.IsCompleted());
    EXPECT_EQ(all.Result(), std::make_tuple(3, 1, 7));
}

TEST_F(WhenAllTest, WhenAllOverAListAndOverVoidTasks) {
    std::vector<Task<int>> list;
    // Task i ends in step 4 - i, so the tasks complete in the reverse of list order; the results
    // must still come out as 0, 1, 2, 3.
    for (int i = 0; i < 4; ++i) list.push_back(ValueAfter(0.1 * (4 - i), i));
    auto values = Engine::WhenAll(std::move(list));
    auto both = Engine::WhenAll(Engine::NextFrame(), Engine::Delay(0.2));
    auto empty = Engine::WhenAll(std::vector<Task<void>>{});
    EXPECT_TRUE(empty.IsCompletedSuccessfully());
    Step(2);
    EXPECT_TRUE(both.IsCompleted());
    Step(2);
    ASSERT_TRUE(values.IsCompleted());
    EXPECT_EQ(values.Result(), (std::vector<int>{0, 1, 2, 3}));
}

TEST_F(WhenAllTest, WhenAllWaitsForEveryTaskAndRethrowsTheFirstFailureInArgumentOrder) {
    TaskCompletionSource<int> slow;
    // The messages name the order in time: the first argument fails later, at 0.2 s, but its
    // exception is the one rethrown.
    auto all = Engine::WhenAll(FailAfter(0.2, "second"), FailAfter(0.1, "first"), slow.Task());
    Step(3);
    EXPECT_FALSE(all.IsCompleted());  // still waits for the slow one
    slow.TrySetResult(1);
    ASSERT_TRUE(all.IsFaulted());
    try {
        (void)all.Result();
        FAIL();
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "second");
    }
    EXPECT_TRUE(Unhandled.empty());  // the other failure counts as observed
}

TEST_F(WhenAllTest, WhenAnyGivesTheIndexOfTheFirstToComplete) {
    struct Case {
        std::string Name;
        int ClickFrame;  // the frame in which the source is set; 0 for never
        int Expected;
        int ExpectedFrame;
    } cases[] = {
        {"click before the time-out", 5, 1, 5},
        {"time-out first", 0, 0, 20},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        Engine::FrameLoop::Main().ResetClocks();
        TaskCompletionSource<> click;
        auto any = Engine::WhenAny(Engine::Delay(2.0), click.Task());
        int frame = 0;
        while (!any.IsCompleted() && frame < 100) {
            Step();
            ++frame;
            // Set after the step, so any completes inside TrySetResult while frame is still 5. A
            // ClickFrame of 0 never matches, since frame is at least 1 here, and the delay ends
            // the race after 2.0 / 0.1 = 20 steps.
            if (frame == c.ClickFrame) click.TrySetResult();
        }
        ASSERT_TRUE(any.IsCompleted());
        EXPECT_EQ(any.Result(), c.Expected);
        EXPECT_EQ(frame, c.ExpectedFrame);
    }
}

TEST_F(WhenAllTest, WhenAnyOverACompletedTaskCompletesAtOnce) {
    std::vector<Task<int>> list{ValueAfter(1, 0), Engine::Tasks::FromResult(5), Engine::Tasks::FromResult(6)};
    // Two tasks are complete already; the lower index, 1, wins.
    auto any = Engine::WhenAny(list);
    ASSERT_TRUE(any.IsCompleted());
    EXPECT_EQ(any.Result(), 1);
    EXPECT_EQ(list[1].Result(), 5);
}

TEST_F(WhenAllTest, WhenAnyTakesTheOutcomeOfAFailedWinner) {
    // Has to stay in scope: a dropped source would cancel its task, which could then win the race.
    TaskCompletionSource<> never;
    auto any = Engine::WhenAny(never.Task(), FailAfter(0.1, "winner failed"));
    Step();
    ASSERT_TRUE(any.IsFaulted());
    EXPECT_THROW(any.Result(), std::runtime_error);
    EXPECT_TRUE(Unhandled.empty());
}

TEST_F(WhenAllTest, LoserThatFailsAfterTheRaceIsReportedWhenNobodyHoldsIt) {
    auto any = Engine::WhenAny(Engine::NextFrame(), FailAfter(0.3, "late loser"));
    Step();
    EXPECT_EQ(any.Result(), 0);
    // The loser fails in step 3, after the race; the test holds no handle to it, so its failure
    // goes to the handler.
    Step(3);
    EXPECT_EQ(Unhandled, std::vector<std::string>{"late loser"});
}

}  // namespace
}  // namespace EngineTests
