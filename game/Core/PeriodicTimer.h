#pragma once
// A repeating countdown: fires at most once per Update however many periods the
// step spans; whole periods in excess are dropped and the fraction carries over.
namespace Core {

struct PeriodicTimer {
    float Period = 0;
    float TimeLeft = 0;

    constexpr PeriodicTimer() = default;
    constexpr explicit PeriodicTimer(float period) : Period(period), TimeLeft(period) {}

    // Never fires for a period of 0 or less. A remainder of exactly 0 gets one more
    // period.
    bool Update(float dt);
};

}  // namespace Core
