#pragma once
// The engine's global time scale as base times multiplier; writing either factor
// sets the engine's scale at once (the delivery flow's fast-forward holds the
// multiplier).
namespace Core {

class TimeScale {
public:
    static float Base();
    static void SetBase(float value);
    static float Multiplier();
    static void SetMultiplier(float value);
    // Both factors and the engine's scale back to 1.
    static void Reset();

private:
    static void Update();
};

}  // namespace Core
