#pragma once
// The main frame loop and its clocks.
//
// One frame, Step(dt), runs these phases in this order:
//   1. Input       - platform events are polled, pointer and key state updated
//   2. Update      - components' Start (for new ones) then Update
//   3. Tasks       - continuations of awaiting tasks (next frame, delays, wait-until)
//   4. Tweens      - tweens and sequences advance
//   5. LateUpdate  - components' LateUpdate, camera followers
//   6. Render      - cameras draw (nothing when there is no renderer)
//   7. EndOfFrame  - deferred destroys, then end-of-frame callbacks
// Clocks advance before phase 1: unscaled time by dt, game time by dt * TimeScale,
// real time by the real delta (dt unless a real delta is given), frame count by one.
// Handlers of one phase run in ascending order, then in the order they were added.
// Nothing in the game reads the wall clock or sleeps: tests drive Step(dt) by hand.
//
// Frames on demand: a program with a window runs a frame only when something may change
// what is shown, and sleeps otherwise. Whatever moves asks for the next frame while it
// moves (RequestFrame: tweens, animations, scrolling, waits that poll), a timer asks for
// a frame at its due time (RequestFrameAt), input wakes the program by itself. Requests
// are for the frame after the current one: Step forgets those made before it ran.
// Driving Step by hand (tests, headless runs) ignores all this.

#include <atomic>
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

namespace Engine {

enum class FramePhase : int { Input = 0, Update, Tasks, Tweens, LateUpdate, Render, EndOfFrame };
inline constexpr int FramePhaseCount = 7;

struct Clocks {
    double Time = 0;            // scaled game time since start
    double UnscaledTime = 0;    // unscaled time since start
    double RealTime = 0;        // real time since start (includes pauses of the game clock)
    float DeltaTime = 0;        // scaled delta of this frame
    float UnscaledDeltaTime = 0;
    float RealDeltaTime = 0;
    float TimeScale = 1;
    std::int64_t FrameCount = 0;  // frames begun so far; the first frame is 1
};

class FrameLoop {
public:
    using Handler = std::function<void()>;
    using HandlerId = std::uint64_t;

    // The main loop of the current runtime (Engine::Runtime); throws NoRuntimeError
    // when there is none.
    static FrameLoop& Main();

    HandlerId Add(FramePhase phase, Handler handler, int order = 0);
    void Remove(HandlerId id);

    // Runs one frame with the given unscaled delta in seconds.
    void Step(double unscaledDelta, std::optional<double> realDelta = std::nullopt);
    // Runs `frames` frames of `dt` each.
    void StepFrames(int frames, double dt);

    const Clocks& Clock() const { return _clocks; }
    void SetTimeScale(float scale);
    FramePhase CurrentPhase() const { return _phase; }
    bool InFrame() const { return _inFrame; }

    // Zeroes the clocks (time scale back to 1). Handlers stay registered.
    void ResetClocks();

    // Asks for another frame as soon as the display takes one (main thread).
    void RequestFrame() { _frameRequested.store(true, std::memory_order_relaxed); }
    // Asks for a frame once the real clock reaches realTime (main thread).
    void RequestFrameAt(double realTime);
    // Asks for a frame once `seconds` of game time (scaled) or of unscaled time have passed.
    void RequestFrameAfter(double seconds, bool scaled);
    // Asks for a frame from any thread, waking a sleeping loop (work posted to the main thread).
    void WakeFromAnyThread();
    // Called by WakeFromAnyThread (the program's loop makes it end its wait).
    void SetWaker(std::function<void()> waker) { _waker = std::move(waker); }
    bool FrameRequested() const { return _frameRequested.load(std::memory_order_relaxed); }
    // The earliest real time a frame was asked for at; none when nothing waits.
    std::optional<double> NextFrameAt() const { return _frameAt; }

private:
    struct Entry {
        HandlerId Id;
        int Order;
        std::uint64_t Sequence;
        Handler Fn;
    };
    void Insert(int phase, Entry e);
    std::vector<Entry> _phases[FramePhaseCount];
    std::vector<Entry> _pending[FramePhaseCount];  // added while a frame runs
    Clocks _clocks;
    HandlerId _nextId = 1;
    std::uint64_t _sequence = 0;
    FramePhase _phase = FramePhase::Input;
    bool _inFrame = false;
    std::atomic<bool> _frameRequested{true};  // the first frame is always wanted
    std::optional<double> _frameAt;
    std::function<void()> _waker;
};

// Read-only view of the main loop's clocks, in the spirit of a static time class.
struct Time {
    static double time() { return FrameLoop::Main().Clock().Time; }
    static double unscaledTime() { return FrameLoop::Main().Clock().UnscaledTime; }
    static double realtimeSinceStartup() { return FrameLoop::Main().Clock().RealTime; }
    static float deltaTime() { return FrameLoop::Main().Clock().DeltaTime; }
    static float unscaledDeltaTime() { return FrameLoop::Main().Clock().UnscaledDeltaTime; }
    static float timeScale() { return FrameLoop::Main().Clock().TimeScale; }
    static void setTimeScale(float s) { FrameLoop::Main().SetTimeScale(s); }
    static std::int64_t frameCount() { return FrameLoop::Main().Clock().FrameCount; }
};

}  // namespace Engine
