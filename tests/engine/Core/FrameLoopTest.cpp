/*
 * Steps a FrameLoop by hand with chosen frame lengths, so every clock value and due time can be
 * worked out exactly. A Step moves the clocks and runs the handlers phase by phase, and handlers
 * may call back into the same loop to add, remove or request. The later tests cover the requests
 * that tell when another frame is wanted, which live only from one Step to the next.
 */
#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "engine/Core/FrameLoop.h"

using Engine::FrameLoop;
using Engine::FramePhase;

namespace {

class FrameLoopTest : public ::testing::Test {
protected:
    // GoogleTest builds a new fixture for each test, so each starts with zeroed clocks and no
    // handlers, apart from the program's main loop.
    FrameLoop loop;
};

TEST_F(FrameLoopTest, PhasesRunInDocumentedOrderAndByOrderThenAddition) {
    std::vector<std::string> seen;
    loop.Add(FramePhase::EndOfFrame, [&] { seen.push_back("end"); });
    // Phases are added out of sequence so that addition order alone cannot give the expected list.
    // Within Update, -1 runs before the two handlers at 5, and those two keep the order they were
    // added in.
    loop.Add(FramePhase::Update, [&] { seen.push_back("update-b"); }, 5);
    loop.Add(FramePhase::Update, [&] { seen.push_back("update-a"); }, -1);
    loop.Add(FramePhase::Update, [&] { seen.push_back("update-c"); }, 5);
    loop.Add(FramePhase::Input, [&] { seen.push_back("input"); });
    loop.Add(FramePhase::Render, [&] { seen.push_back("render"); });
    loop.Add(FramePhase::Tweens, [&] { seen.push_back("tweens"); });
    loop.Add(FramePhase::Tasks, [&] { seen.push_back("tasks"); });
    loop.Add(FramePhase::LateUpdate, [&] { seen.push_back("late"); });
    loop.Step(0.016);
    EXPECT_EQ(seen, (std::vector<std::string>{"input", "update-a", "update-b", "update-c", "tasks", "tweens", "late",
                                              "render", "end"}));
}

TEST_F(FrameLoopTest, ClocksFollowTimeScaleAndRealDelta) {
    loop.SetTimeScale(0.5f);
    loop.Step(0.1);
    // The second argument is the real time passed; without it the frame length counts as real time
    // too. Real time is 0.1 + 0.3 = 0.4, unscaled time 0.1 + 0.1 = 0.2, and game time half of
    // that, 0.1.
    loop.Step(0.1, 0.3);
    const auto& c = loop.Clock();
    EXPECT_EQ(c.FrameCount, 2);
    EXPECT_NEAR(c.UnscaledTime, 0.2, 1e-9);
    EXPECT_NEAR(c.Time, 0.1, 1e-9);
    EXPECT_NEAR(c.RealTime, 0.4, 1e-9);
    EXPECT_FLOAT_EQ(c.DeltaTime, 0.05f);
    EXPECT_FLOAT_EQ(c.UnscaledDeltaTime, 0.1f);
    // A negative scale is held at zero, so game time cannot run backwards.
    loop.SetTimeScale(-3);
    EXPECT_EQ(loop.Clock().TimeScale, 0);
}

TEST_F(FrameLoopTest, HandlersAddedOrRemovedDuringAFrame) {
    int laterRuns = 0, selfRuns = 0, lateRuns = 0;
    // Declared before the handler and captured by reference, because Add returns the id only after
    // the lambda has been made.
    FrameLoop::HandlerId self = 0;
    self = loop.Add(FramePhase::Update, [&] {
        ++selfRuns;
        loop.Remove(self);
        // Same phase: first runs next frame. Later phase: runs this frame.
        loop.Add(FramePhase::Update, [&] { ++laterRuns; });
        loop.Add(FramePhase::LateUpdate, [&] { ++lateRuns; });
    });
    loop.Step(0.01);
    EXPECT_EQ(selfRuns, 1);
    EXPECT_EQ(laterRuns, 0);
    EXPECT_EQ(lateRuns, 1);
    // The first handler is gone, so nothing new is added: the Update handler from last frame has
    // its first run and the LateUpdate one its second.
    loop.Step(0.01);
    EXPECT_EQ(selfRuns, 1);
    EXPECT_EQ(laterRuns, 1);
    EXPECT_EQ(lateRuns, 2);
}

}  // namespace

// Requests are for the frame after the current one: Step forgets those made before it,
// keeps those made while it runs, and the earliest due time wins.
TEST_F(FrameLoopTest, FrameRequestsAreForTheNextFrame) {
    EXPECT_TRUE(loop.FrameRequested());  // the first frame is always wanted
    loop.Step(0.1);
    EXPECT_FALSE(loop.FrameRequested());
    EXPECT_FALSE(loop.NextFrameAt());
    loop.Add(FramePhase::Update, [this] {
        // The count already includes the running frame, so this is the second Step, and its
        // request must outlast it.
        if (loop.Clock().FrameCount == 2) loop.RequestFrame();
        if (loop.Clock().FrameCount == 3) {
            loop.RequestFrameAt(5);
            // The earliest time is neither first nor last of the three, so keeping just the first
            // or the latest call would fail.
            loop.RequestFrameAt(2);
            loop.RequestFrameAt(9);
        }
    });
    loop.Step(0.1);
    EXPECT_TRUE(loop.FrameRequested());
    loop.Step(0.1);
    EXPECT_FALSE(loop.FrameRequested());
    EXPECT_EQ(loop.NextFrameAt(), 2.0);
    // Real time is only 0.4, yet the request for 2.0 is forgotten: whoever still wants it must ask
    // again in each frame.
    loop.Step(0.1);
    EXPECT_FALSE(loop.NextFrameAt());
}

// Game-time due dates become real ones through the time scale; stopped game time asks
// for nothing; a wake from another thread reaches the waker.
TEST_F(FrameLoopTest, DueTimesFollowTheTimeScaleAndWakesReachTheWaker) {
    loop.Step(1.0);  // real time 1
    loop.SetTimeScale(0.5f);
    // True means game seconds: 2 s at half speed take 4 s of real time, so the due time is 1 + 4 =
    // 5.
    loop.RequestFrameAfter(2.0, true);
    EXPECT_DOUBLE_EQ(*loop.NextFrameAt(), 5.0);
    // A step of zero length drops the old request and leaves real time at 1.
    loop.Step(0);
    // False means real seconds, so the scale is not applied: 1 + 3 = 4.
    loop.RequestFrameAfter(3.0, false);
    EXPECT_DOUBLE_EQ(*loop.NextFrameAt(), 4.0);
    loop.Step(0);
    loop.SetTimeScale(0);
    loop.RequestFrameAfter(1.0, true);
    EXPECT_FALSE(loop.NextFrameAt());
    int woken = 0;
    loop.SetWaker([&] { ++woken; });
    // Joining before the checks makes the plain int counter readable here without a race.
    std::thread([this] { loop.WakeFromAnyThread(); }).join();
    EXPECT_EQ(woken, 1);
    EXPECT_TRUE(loop.FrameRequested());
}
