/*
 * Checks when a repeating interval ticks, by stepping the main frame loop by hand in frames of 0.1
 * s. Time moves only through these steps, so a tick can be tied to an exact frame. The loop is
 * shared, so the fixture resets its clocks on both sides of a test.
 */
#include "engine/Core/FrameLoop.h"
#include "engine/Reactive/Observable.h"

#include <gtest/gtest.h>

#include <vector>

namespace EngineTests {
namespace {

using Engine::DelayType;
using Engine::FrameLoop;
using Engine::Observable;

class IntervalTest : public ::testing::Test {
protected:
    void SetUp() override { FrameLoop::Main().ResetClocks(); }
    void TearDown() override { FrameLoop::Main().ResetClocks(); }
};

TEST_F(IntervalTest, TicksOncePerPeriodFromTheSubscriptionWithoutDrift) {
    std::vector<std::int64_t> tickFrames;
    FrameLoop::Main().StepFrames(5, 0.1);
    auto s = Observable::Interval(1.0).Subscribe([&](std::int64_t n) {
        // Ticks are numbered from 0, which equals the count recorded so far because the push comes
        // after.
        EXPECT_EQ(n, static_cast<std::int64_t>(tickFrames.size()));
        tickFrames.push_back(FrameLoop::Main().Clock().FrameCount);
    });
    FrameLoop::Main().StepFrames(30, 0.1);
    // Subscribed after frame 5: due at 1.5 s, 2.5 s, 3.5 s (frames 15, 25, 35).
    EXPECT_EQ(tickFrames, (std::vector<std::int64_t>{15, 25, 35}));
    s->Dispose();
    FrameLoop::Main().StepFrames(20, 0.1);
    EXPECT_EQ(tickFrames.size(), 3u);
}

TEST_F(IntervalTest, FollowsItsClock) {
    FrameLoop::Main().SetTimeScale(0.5f);
    int scaled = 0, unscaled = 0;
    auto a = Observable::Interval(1.0, DelayType::Scaled).Subscribe([&](std::int64_t) { ++scaled; });
    auto b = Observable::Interval(1.0, DelayType::Unscaled).Subscribe([&](std::int64_t) { ++unscaled; });
    // 40 frames are 4 s unscaled but 2 s at half speed, hence 4 ticks against 2.
    FrameLoop::Main().StepFrames(40, 0.1);
    EXPECT_EQ(scaled, 2);
    EXPECT_EQ(unscaled, 4);
    a->Dispose();
    b->Dispose();
}

TEST_F(IntervalTest, SubscriberMayDisposeInsideItsTick) {
    int ticks = 0;
    Engine::DisposablePtr s;
    // The lambda captures s by reference, so s is already assigned when the first tick comes in a
    // later frame. Without the Dispose, 3 s would give about 6 ticks.
    s = Observable::Interval(0.5).Subscribe([&](std::int64_t) {
        ++ticks;
        s->Dispose();
    });
    FrameLoop::Main().StepFrames(30, 0.1);
    EXPECT_EQ(ticks, 1);
}

}  // namespace
}  // namespace EngineTests
