/*
 * Checks when waits on the frame loop resume. NextFrame, Delay, WaitUntil and WaitWhile are
 * started, frames are stepped by hand with given deltas, and the frame number, phase or task
 * status is compared, so frame counts are exact. A task runs up to its first wait during the call
 * and goes on in the Tasks phase of a later step. The later tests cover cancellation, a throwing
 * predicate and the end of the runtime, which must destroy the frames still waiting.
 */
#include "TaskFixture.h"
#include "engine/Core/Runtime.h"
#include "support/TestRuntime.h"

namespace EngineTests {
namespace {

using Engine::CancellationTokenSource;
using Engine::DelayType;
using Engine::FrameLoop;
using Engine::FramePhase;
using Engine::OperationCanceledException;
using Engine::Task;

// Counts coroutine frames alive: a local of this type goes away with its frame. Copying is
// deleted, since a copy would lower the count without having raised it.
struct Tracker {
    static inline int Alive = 0;
    Tracker() { ++Alive; }
    Tracker(const Tracker&) = delete;
    ~Tracker() { --Alive; }
};

class FrameWaitsTest : public TaskFixture {
protected:
    // Runs `wait` and records the frame and phase in which its awaiter resumes.
    Task<void> Record(Task<void> wait) {
        co_await wait;
        ResumedFrame = Frame();
        ResumedPhase = FrameLoop::Main().CurrentPhase();
    }
    std::int64_t ResumedFrame = -1;
    FramePhase ResumedPhase = FramePhase::Input;
};

TEST_F(FrameWaitsTest, NextFrameResumesInTheTasksPhaseOfTheNextFrame) {
    auto t = Record(Engine::NextFrame());  // between frames: frame 0 is done
    EXPECT_FALSE(t.IsCompleted());
    Step();
    EXPECT_EQ(ResumedFrame, 1);
    EXPECT_EQ(ResumedPhase, FramePhase::Tasks);
}

TEST_F(FrameWaitsTest, NextFrameStartedInsideAFrameNeverResumesInThatFrame) {
    struct Case {
        FramePhase StartPhase;
    } cases[] = {{FramePhase::Update}, {FramePhase::Tasks}, {FramePhase::LateUpdate}};
    // The clocks are not reset between the cases, so the expected frame is relative to the one in
    // which the wait started. The Tasks case is the tight one: the wait begins in the very phase
    // that resumes waits and must still skip to the next frame.
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.StartPhase));
        ResumedFrame = -1;
        Task<void> t;
        auto id = FrameLoop::Main().Add(c.StartPhase, [&] {
            if (!t.IsValid()) t = Record(Engine::NextFrame());
        });
        Step();  // starts the wait
        std::int64_t started = Frame();
        // Removed within the iteration, because the loop would otherwise keep a callback that
        // refers to this iteration's locals.
        FrameLoop::Main().Remove(id);
        EXPECT_EQ(ResumedFrame, -1);
        Step();
        EXPECT_EQ(ResumedFrame, started + 1);
    }
}

Task<void> FrameLoopOf(int count, std::vector<std::pair<int, std::int64_t>>& log, int id) {
    for (int i = 0; i < count; ++i) {
        co_await Engine::NextFrame();
        log.emplace_back(id, FrameLoop::Main().Clock().FrameCount);
    }
}

TEST_F(FrameWaitsTest, WaitersOfOneFrameResumeInTheOrderTheyStarted) {
    std::vector<std::pair<int, std::int64_t>> log;
    auto a = FrameLoopOf(3, log, 1);
    auto b = FrameLoopOf(3, log, 2);
    Step(3);
    // Both wait again as soon as they resume, so the next wait of a is queued ahead of that of b
    // and the order 1, 2 repeats.
    std::vector<std::pair<int, std::int64_t>> expected{{1, 1}, {2, 1}, {1, 2}, {2, 2}, {1, 3}, {2, 3}};
    EXPECT_EQ(log, expected);
    EXPECT_TRUE(a.IsCompleted() && b.IsCompleted());
}

TEST_F(FrameWaitsTest, DelayIsMeasuredOnItsClock) {
    struct Case {
        std::string Name;
        DelayType Type;
        float TimeScale;
        double Seconds;
        double Dt;
        double RealDt;
        int ExpectedFrames;
    } cases[] = {
        // 0.5 s of game time at half speed takes 1 s of unscaled time.
        {"scaled at half speed", DelayType::Scaled, 0.5f, 0.5, 0.1, 0.1, 10},
        {"scaled at normal speed", DelayType::Scaled, 1.0f, 0.5, 0.1, 0.1, 5},
        {"unscaled ignores the time scale", DelayType::Unscaled, 0.5f, 0.5, 0.1, 0.1, 5},
        {"unscaled while paused", DelayType::Unscaled, 0.0f, 0.3, 0.1, 0.1, 3},
        {"realtime follows the real delta", DelayType::Realtime, 1.0f, 0.5, 0.1, 0.25, 2},
        {"zero still waits a frame", DelayType::Scaled, 1.0f, 0.0, 0.1, 0.1, 1},
        {"60 fps", DelayType::Scaled, 1.0f, 1.0, 1.0 / 60, 1.0 / 60, 60},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        FrameLoop::Main().ResetClocks();
        FrameLoop::Main().SetTimeScale(c.TimeScale);
        auto t = Engine::Delay(c.Seconds, c.Type);
        int frames = 0;
        // The limit of 1000 turns a delay that never ends into a wrong count instead of a hang.
        while (!t.IsCompleted() && frames < 1000) {
            FrameLoop::Main().Step(c.Dt, c.RealDt);
            ++frames;
        }
        // The count must be exact in spite of rounding: ten additions of 0.05 in double come to
        // just under 0.5, and a strict comparison with such a sum would ask for an eleventh frame
        // in the half-speed case.
        EXPECT_EQ(frames, c.ExpectedFrames);
        EXPECT_TRUE(t.IsCompletedSuccessfully());
    }
}

TEST_F(FrameWaitsTest, ScaledDelayDoesNotAdvanceWhileTheGameIsPaused) {
    FrameLoop::Main().SetTimeScale(0);
    auto t = Engine::Delay(0.1, DelayType::Scaled);
    Step(100);
    EXPECT_FALSE(t.IsCompleted());
    FrameLoop::Main().SetTimeScale(1);
    Step(1);
    EXPECT_TRUE(t.IsCompleted());
}

// A program that draws frames on demand may sleep until a delay is due: the delay asks
// for a frame at its due real time, while frame waits and polled conditions ask for the
// next frame at once.
TEST_F(FrameWaitsTest, WaitsAskForTheFramesTheyNeed) {
    auto& loop = FrameLoop::Main();
    Step(1);
    loop.SetTimeScale(0.5f);
    auto delay = Engine::Delay(1.0, DelayType::Scaled);  // 1 s of game time: 2 s real
    loop.Step(0.1);
    EXPECT_FALSE(loop.FrameRequested());
    ASSERT_TRUE(loop.NextFrameAt());
    // The step of 0.1 s used up 0.05 s of game time; the remaining 0.95 s at half speed take 1.9 s
    // real.
    EXPECT_NEAR(*loop.NextFrameAt(), loop.Clock().RealTime + 1.9, 1e-6);
    auto next = Engine::NextFrame();
    EXPECT_TRUE(loop.FrameRequested());
    loop.Step(0.1);
    EXPECT_TRUE(next.IsCompleted());
    bool ready = false;
    auto until = Engine::WaitUntil([&] { return ready; });
    loop.Step(0.1);
    EXPECT_TRUE(loop.FrameRequested());  // polled every frame
    ready = true;
    loop.Step(0.1);
    EXPECT_TRUE(until.IsCompleted());
    loop.Step(4.0);  // past the delay's due time
    EXPECT_TRUE(delay.IsCompleted());
    loop.Step(0.1);
    EXPECT_FALSE(loop.FrameRequested());
    EXPECT_FALSE(loop.NextFrameAt());
    loop.SetTimeScale(1);
}

TEST_F(FrameWaitsTest, DelayCountsFromTheMomentOfTheCall) {
    Step(7);  // 0.7 s have passed already
    // Due at 1.2 s, the fifth step from here. Counted from the start of the loop, it would be due
    // already.
    auto t = Engine::Delay(0.5);
    Step(4);
    EXPECT_FALSE(t.IsCompleted());
    Step(1);
    EXPECT_TRUE(t.IsCompleted());
}

// Cancellation in the middle of each kind of wait.
TEST_F(FrameWaitsTest, CancellationDuringAWaitThrowsAtTheAwaiterInTheNextTasksPhase) {
    struct Case {
        std::string Name;
        std::function<Task<void>(Engine::CancellationToken)> Start;
    } cases[] = {
        {"delay", [](auto token) { return Engine::Delay(1.0, DelayType::Scaled, token); }},
        {"wait until", [](auto token) { return Engine::WaitUntil([] { return false; }, token); }},
        {"wait while", [](auto token) { return Engine::WaitWhile([] { return true; }, token); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        CancellationTokenSource cts;
        std::string outcome;
        auto flow = Engine::Tasks::Run([&]() -> Task<void> {
            try {
                co_await c.Start(cts.Token());
                outcome = "finished";
            } catch (const OperationCanceledException&) {
                outcome = "canceled at frame " + std::to_string(Frame());
            }
        });
        Step(3);
        cts.Cancel();
        EXPECT_EQ(outcome, "");  // not inside Cancel()
        Step(1);
        EXPECT_EQ(outcome, "canceled at frame 4");
        EXPECT_EQ(Engine::Tasks::PendingWaitCount(), 0u);
        // Each case starts again from frame 0, otherwise the fixed "frame 4" would hold only for
        // the first.
        FrameLoop::Main().ResetClocks();
    }
    EXPECT_TRUE(Unhandled.empty());
}

TEST_F(FrameWaitsTest, TokenCancelledBeforeTheCallGivesACancelledTask) {
    CancellationTokenSource cts;
    cts.Cancel();
    EXPECT_TRUE(Engine::NextFrame(cts.Token()).IsCanceled());
    EXPECT_TRUE(Engine::Delay(1, DelayType::Unscaled, cts.Token()).IsCanceled());
    // The predicate is true already, but the token is looked at first: the task is cancelled, not
    // completed with success.
    EXPECT_TRUE(Engine::WaitUntil([] { return true; }, cts.Token()).IsCanceled());
    EXPECT_EQ(Engine::Tasks::PendingWaitCount(), 0u);
}

TEST_F(FrameWaitsTest, WaitUntilChecksAtOnceThenOncePerFrame) {
    int calls = 0;
    auto now = Engine::WaitUntil([&] {
        ++calls;
        return true;
    });
    EXPECT_TRUE(now.IsCompleted());
    EXPECT_EQ(calls, 1);

    calls = 0;
    bool condition = false;
    auto later = Record(Engine::WaitUntil([&] {
        ++calls;
        return condition;
    }));
    Step(3);
    EXPECT_EQ(calls, 4);  // once at the call, then once per frame
    // The condition comes true during frame 4's Update: the wait completes in that
    // frame's Tasks phase, the first check after it holds.
    auto id = FrameLoop::Main().Add(FramePhase::Update, [&] {
        if (Frame() == 4) condition = true;
    });
    Step(1);
    FrameLoop::Main().Remove(id);
    EXPECT_EQ(ResumedFrame, 4);
    EXPECT_EQ(calls, 5);
    Step(2);
    EXPECT_EQ(calls, 5);  // no polling after completion
}

TEST_F(FrameWaitsTest, WaitWhileEndsAtTheFirstCheckWhereTheConditionIsFalse) {
    int count = 3;
    // The check at the call makes count 2, frame 1 makes it 1, frame 2 makes it 0: the condition
    // is then false and the wait ends in frame 2.
    auto t = Record(Engine::WaitWhile([&] { return --count > 0; }));
    Step(1);
    EXPECT_FALSE(t.IsCompleted());
    Step(1);
    EXPECT_EQ(ResumedFrame, 2);
}

TEST_F(FrameWaitsTest, PredicateThatThrowsFaultsTheWait) {
    int calls = 0;
    auto t = Engine::WaitUntil([&]() -> bool {
        // The first call is the check made by WaitUntil itself. The second comes during the step,
        // where the exception must end up in the task and not leave the frame loop.
        if (++calls == 2) throw std::runtime_error("bad predicate");
        return false;
    });
    Step();
    ASSERT_TRUE(t.IsFaulted());
    EXPECT_THROW(t.Result(), std::runtime_error);
}

// Builds a chain of depth + 1 frames in which just the innermost waits on the loop; the others
// await the task below them. Forever(3) thus holds four trackers but one pending wait.
Task<void> Forever(int depth) {
    Tracker tracker;
    if (depth > 0) {
        co_await Forever(depth - 1);
    } else {
        for (;;) co_await Engine::NextFrame();
    }
}
Task<void> NeverTrue() {
    Tracker tracker;
    co_await Engine::WaitUntil([] { return false; });
}
Task<void> LongDelay() {
    Tracker tracker;
    co_await Engine::Delay(1000);
}

TEST_F(FrameWaitsTest, TheEndOfTheRuntimeDestroysEveryWaitingFrame) {
    Forever(3).Forget();
    auto kept = NeverTrue();
    LongDelay().Forget();
    Step(2);
    // 4 from Forever(3), 1 from NeverTrue and 1 from LongDelay.
    EXPECT_EQ(Tracker::Alive, 6);
    EXPECT_EQ(Engine::Tasks::PendingWaitCount(), 3u);

    // Ending the runtime has to destroy the suspended frames whether or not a handle is held,
    // including the whole Forever chain behind its single wait. The kept handle remains readable
    // afterwards.
    ZelTest::RestartTestRuntime();
    EXPECT_EQ(Tracker::Alive, 0);
    EXPECT_EQ(Engine::Tasks::PendingWaitCount(), 0u);
    EXPECT_TRUE(kept.IsCanceled());
    Step(2);  // nothing left to resume
    EXPECT_EQ(Tracker::Alive, 0);
}

}  // namespace
}  // namespace EngineTests
