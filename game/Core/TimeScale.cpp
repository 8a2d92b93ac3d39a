#include "Core/TimeScale.h"

#include "engine/Core/FrameLoop.h"

namespace Core {

namespace {
float g_base = 1;
float g_multiplier = 1;
}  // namespace

float TimeScale::Base() { return g_base; }
float TimeScale::Multiplier() { return g_multiplier; }

void TimeScale::SetBase(float value) {
    g_base = value;
    Update();
}

void TimeScale::SetMultiplier(float value) {
    g_multiplier = value;
    Update();
}

void TimeScale::Reset() {
    g_base = 1;
    g_multiplier = 1;
    Engine::FrameLoop::Main().SetTimeScale(1);
}

void TimeScale::Update() { Engine::FrameLoop::Main().SetTimeScale(g_base * g_multiplier); }

}  // namespace Core
