/*
 * Checks due order, boundaries, cancellation and failure handling of Scheduler, and of the
 * SubScheduler layered on top of it. The fixture's Add registers a callback that appends its own
 * due time to ran, so one vector shows both what ran and in which order. Time moves only through
 * the values passed to Update, and a sub-scheduler's callbacks also run from its parent's Update.
 * Those tests collect into a separate vector to tell the two apart.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "Core/Scheduler.h"
#include "Core/SubScheduler.h"
#include "engine/Core/Log.h"

using namespace Core;

namespace {
StandardTime At(std::uint32_t t) { return StandardTime(t); }

struct SchedulerFixture : ::testing::Test {
    Scheduler scheduler;
    std::vector<int> ran;
    ScheduledItemToken Add(std::uint32_t t) {
        return SchedulerUtils::Register(scheduler, At(t), [this, t] { ran.push_back(static_cast<int>(t)); });
    }
};
}  // namespace

TEST_F(SchedulerFixture, RunsDueCallbacksEarliestFirst) {
    Add(30);
    Add(10);
    Add(20);
    scheduler.Update(At(25));
    EXPECT_EQ(ran, (std::vector<int>{10, 20}));
    EXPECT_EQ(scheduler.Count(), 1);
    scheduler.Update(At(29));
    EXPECT_EQ(ran.size(), 2u);
    scheduler.Update(At(30));
    EXPECT_EQ(ran, (std::vector<int>{10, 20, 30}));
    EXPECT_EQ(scheduler.Count(), 0);
}

TEST_F(SchedulerFixture, SortMarkOnlyWhenNotAfterTheLatest) {
    // The list stays clean while a new time is strictly later than the latest one. An equal time
    // already sets the mark, as {20, 20} shows.
    const struct { std::vector<std::uint32_t> times; bool dirty; } cases[] = {
        {{10, 20}, false}, {{20, 20}, true}, {{20, 10}, true}, {{10, 20, 30}, false},
    };
    for (const auto& c : cases) {
        Scheduler s;
        for (auto t : c.times) SchedulerUtils::Register(s, At(t), [] {});
        EXPECT_EQ(s.IsDirty(), c.dirty);
    }
    // The latest time is forgotten once the list runs empty.
    Add(50);
    scheduler.Update(At(50));
    Add(10);
    // 10 lies before the 50 registered earlier, so the mark would be set here if that latest time
    // were still remembered.
    EXPECT_FALSE(scheduler.IsDirty());
}

TEST_F(SchedulerFixture, BoundaryIsInclusive) {
    Add(10);
    scheduler.Update(At(9));
    EXPECT_TRUE(ran.empty());
    scheduler.Update(At(10));
    EXPECT_EQ(ran, std::vector<int>{10});
}

TEST_F(SchedulerFixture, CancelledCallbacksNeverRun) {
    auto t = Add(10);
    Add(11);
    EXPECT_TRUE(scheduler.TryCancel(t));
    // A token that was never registered is answered with false, not with an exception.
    EXPECT_FALSE(scheduler.TryCancel(ScheduledItemToken(123456)));
    scheduler.Update(At(100));
    EXPECT_EQ(ran, std::vector<int>{11});
    EXPECT_EQ(scheduler.Count(), 0);
    EXPECT_FALSE(scheduler.TryCancel(t));  // dropped once its time came
}

TEST_F(SchedulerFixture, CallbacksRegisteredDuringUpdateWaitForTheNext) {
    SchedulerUtils::Register(scheduler, At(5), [this] {
        ran.push_back(5);
        // Time 1 is already due at 10, so this would run in the same pass if new entries joined
        // the running update, or if the nested update below did any work.
        SchedulerUtils::Register(scheduler, At(1), [this] { ran.push_back(1); });
        scheduler.Update(At(100));  // a nested update does nothing
    });
    scheduler.Update(At(10));
    EXPECT_EQ(ran, std::vector<int>{5});
    scheduler.Update(At(10));
    EXPECT_EQ(ran, (std::vector<int>{5, 1}));
}

TEST_F(SchedulerFixture, ThrowingCallbackIsLoggedAndDoesNotBlockLaterOnes) {
    Engine::LogCapture capture;
    Add(1);
    int failures = 0;
    SchedulerUtils::Register(scheduler, At(2), [&] {
        ++failures;
        throw std::runtime_error("broken");
    });
    Add(3);
    Add(50);
    scheduler.Update(At(10));
    EXPECT_EQ(ran, (std::vector<int>{1, 3}));
    EXPECT_EQ(failures, 1);
    // One failure writes two lines: an error with a fixed prefix, then the exception itself. The
    // rfind call with position 0 is a starts-with test.
    ASSERT_EQ(capture.Lines().size(), 2u);
    EXPECT_EQ(capture.Lines()[0].Level, Engine::LogLevel::Error);
    EXPECT_EQ(capture.Lines()[0].Text.rfind("[Scheduler] 스케쥴된 함수를 실행하던 도중 예외가 발생했습니다: ", 0), 0u);
    EXPECT_EQ(capture.Lines()[1].Level, Engine::LogLevel::Exception);
    EXPECT_NE(capture.Lines()[1].Text.find("broken"), std::string::npos);
    scheduler.Update(At(10));
    EXPECT_EQ(failures, 1);  // not run again
    // What is left is the callback at 50; the one that threw was removed like those that
    // succeeded.
    EXPECT_EQ(scheduler.Count(), 1);
}

TEST(SchedulerTokenIssuer, TokensAscendAcrossSchedulers) {
    auto a = SchedulerTokenIssuer::Issue();
    Scheduler s;
    auto b = SchedulerUtils::Register(s, At(1), [] {});
    // Tokens come from one counter shared by all schedulers, so the registration gets the number
    // right after the one issued by hand.
    EXPECT_EQ(b.Value, a.Value + 1);
    EXPECT_EQ(ScheduledItemToken::Invalid.Value, -1);
}

TEST_F(SchedulerFixture, SubSchedulerForgetsRunTokensAndCancelsOnlyItsOwn) {
    SubScheduler sub(scheduler);
    std::vector<int> subRan;
    auto early = SchedulerUtils::Register(sub, At(5), [&] { subRan.push_back(5); });
    auto late = SchedulerUtils::Register(sub, At(50), [&] { subRan.push_back(50); });
    Add(60);
    EXPECT_EQ(sub.PendingCount(), 2);
    scheduler.Update(At(10));
    EXPECT_EQ(subRan, std::vector<int>{5});
    EXPECT_FALSE(sub.TryCancel(early));  // already ran: the wrapper removed it
    EXPECT_EQ(sub.PendingCount(), 1);
    // Gives CancelAll two pending entries, 50 and 55. Both are past due at the later Update(100),
    // so an unchanged subRan proves that neither survived.
    SchedulerUtils::Register(sub, At(55), [&] { subRan.push_back(55); });
    sub.CancelAll();
    EXPECT_EQ(sub.PendingCount(), 0);
    EXPECT_FALSE(sub.TryCancel(late));
    scheduler.Update(At(100));
    EXPECT_EQ(subRan, std::vector<int>{5});
    EXPECT_EQ(ran, std::vector<int>{60});  // the parent's own registration untouched
}

TEST_F(SchedulerFixture, SubSchedulerTryCancelAndLifetime) {
    // Declared outside the block because the callbacks refer to it and still run after the
    // sub-scheduler is destroyed.
    std::vector<int> subRan;
    ScheduledItemToken kept;
    {
        SubScheduler sub(scheduler);
        auto t = SchedulerUtils::Register(sub, At(5), [&] { subRan.push_back(5); });
        EXPECT_TRUE(sub.TryCancel(t));
        EXPECT_FALSE(sub.TryCancel(t));
        // Destroying the sub-scheduler does not cancel this: it is still registered with the
        // parent and runs at 6. The throwing one at 7 shows that the parent also contains failures
        // of such leftovers.
        kept = SchedulerUtils::Register(sub, At(6), [&] { subRan.push_back(6); });
        SchedulerUtils::Register(sub, At(7), [&] { throw std::runtime_error("x"); });
    }
    Engine::LogCapture capture;
    scheduler.Update(At(10));  // the sub-scheduler is gone; its wrappers still run safely
    EXPECT_EQ(subRan, std::vector<int>{6});
}
