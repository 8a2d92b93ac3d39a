#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/Core/FrameLoop.h"

using Engine::FrameLoop;
using Engine::FramePhase;

namespace {

class FrameLoopTest : public ::testing::Test {
protected:
    FrameLoop loop;
};

TEST_F(FrameLoopTest, PhasesRunInDocumentedOrderAndByOrderThenAddition) {
    std::vector<std::string> seen;
    loop.Add(FramePhase::EndOfFrame, [&] { seen.push_back("end"); });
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
    loop.Step(0.1, 0.3);
    const auto& c = loop.Clock();
    EXPECT_EQ(c.FrameCount, 2);
    EXPECT_NEAR(c.UnscaledTime, 0.2, 1e-9);
    EXPECT_NEAR(c.Time, 0.1, 1e-9);
    EXPECT_NEAR(c.RealTime, 0.4, 1e-9);
    EXPECT_FLOAT_EQ(c.DeltaTime, 0.05f);
    EXPECT_FLOAT_EQ(c.UnscaledDeltaTime, 0.1f);
    loop.SetTimeScale(-3);
    EXPECT_EQ(loop.Clock().TimeScale, 0);
}

TEST_F(FrameLoopTest, HandlersAddedOrRemovedDuringAFrame) {
    int laterRuns = 0, selfRuns = 0, lateRuns = 0;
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
    loop.Step(0.01);
    EXPECT_EQ(selfRuns, 1);
    EXPECT_EQ(laterRuns, 1);
    EXPECT_EQ(lateRuns, 2);
}

}  // namespace
