#pragma once
// Shared set-up of the tween tests: a clean tween facility and main loop, frames of a
// fixed delta, and an event log.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/Core/FrameLoop.h"
#include "engine/Tween/Tweens.h"

namespace TweenTesting {

class TweenFixture : public ::testing::Test {
protected:
    static constexpr double Dt = 0.1;

    void SetUp() override {
        Engine::FrameLoop::Main().ResetClocks();
    }
    void TearDown() override {
        Engine::FrameLoop::Main().ResetClocks();
    }
    // Runs frames of Dt, counting them.
    void Step(int frames = 1) {
        for (int i = 0; i < frames; ++i) {
            ++frame;
            Engine::FrameLoop::Main().Step(Dt);
        }
    }
    // Logs "<what>@<frame>".
    std::function<void()> Note(const std::string& what) {
        return [this, what] { events.push_back(what + "@" + std::to_string(frame)); };
    }
    auto Getter(float& v) {
        return [&v] { return v; };
    }
    auto Setter(float& v) {
        return [&v](float x) { v = x; };
    }

    int frame = 0;
    std::vector<std::string> events;
};

}  // namespace TweenTesting
