#pragma once
// A per-frame countdown that reports the step on which it reaches zero, once.
namespace Core {

struct Timer {
    float TimeLeft = 0;

    constexpr Timer() = default;
    constexpr explicit Timer(float timeLeft) : TimeLeft(timeLeft) {}
    static constexpr Timer CreateDone() { return Timer(-1); }

    constexpr void Reset(float timeLeft) { TimeLeft = timeLeft; }
    constexpr bool IsDone() const { return TimeLeft <= 0; }
    constexpr void Stop() { TimeLeft = -1; }
    // False and unchanged once done; otherwise counts down and is true when this
    // step reached zero (the time left may end below zero).
    constexpr bool Update(float dt) {
        if (TimeLeft <= 0) return false;
        TimeLeft -= dt;
        return TimeLeft <= 0;
    }
};

}  // namespace Core
