/*
 * Keeps two factors in the current runtime and hands their product to the main frame loop on each
 * write, so base 0.5 with multiplier 4 gives 2.
 */
#include "Core/TimeScale.h"

#include "engine/Core/FrameLoop.h"
#include "engine/Core/Runtime.h"

namespace Core {

namespace {
// The factors of the current runtime.
struct Factors {
    float Base = 1;
    float Multiplier = 1;
};
Factors& S() { return Engine::Runtime::Current().Get<Factors>(); }
}  // namespace

float TimeScale::Base() { return S().Base; }
float TimeScale::Multiplier() { return S().Multiplier; }

void TimeScale::SetBase(float value) {
    S().Base = value;
    Update();
}

void TimeScale::SetMultiplier(float value) {
    S().Multiplier = value;
    Update();
}

void TimeScale::Reset() {
    // Both fields change before the single push, so the loop is not given a product of one new and
    // one old factor.
    S().Base = 1;
    S().Multiplier = 1;
    Engine::FrameLoop::Main().SetTimeScale(1);
}

void TimeScale::Update() { Engine::FrameLoop::Main().SetTimeScale(S().Base * S().Multiplier); }

}  // namespace Core
