#pragma once
// Each test starts with zeroed clocks, no pending waits and a failure handler
// that records what reaches it.
#include "engine/Core/FrameLoop.h"
#include "engine/Core/Log.h"
#include "engine/Tasks/Tasks.h"

#include <gtest/gtest.h>

#include <exception>
#include <stdexcept>
#include <string>
#include <vector>

namespace EngineTests {

class TaskFixture : public ::testing::Test {
protected:
    void SetUp() override {
        Engine::FrameLoop::Main().ResetClocks();
        Engine::Tasks::SetUnhandledExceptionHandler([this](std::exception_ptr e) { Unhandled.push_back(Describe(e)); });
    }
    void TearDown() override {
        // Frames still waiting are dropped when the test's runtime ends, after this
        // fixture is gone: their failures must not reach it.
        Engine::Tasks::SetUnhandledExceptionHandler(nullptr);
        Engine::FrameLoop::Main().ResetClocks();
    }

    static std::string Describe(std::exception_ptr e) {
        try {
            std::rethrow_exception(e);
        } catch (const std::exception& ex) {
            return ex.what();
        } catch (...) {
            return "?";
        }
    }

    static void Step(int frames = 1, double dt = 0.1) { Engine::FrameLoop::Main().StepFrames(frames, dt); }
    static std::int64_t Frame() { return Engine::FrameLoop::Main().Clock().FrameCount; }

    std::vector<std::string> Unhandled;
};

}  // namespace EngineTests
