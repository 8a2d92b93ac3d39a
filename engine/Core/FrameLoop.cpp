/*
 * Runs handlers phase by phase and keeps the clocks and frame requests beside them. Step advances
 * the clocks, forgets old requests, then for each phase merges the handlers added during a frame,
 * runs the list by index and drops the entries that Remove has emptied. While a frame runs, Add
 * and Remove leave the length of the phase lists alone, which keeps that index walk valid.
 */
#include "engine/Core/FrameLoop.h"

#include <algorithm>

#include "engine/Core/Runtime.h"

namespace Engine {

FrameLoop& FrameLoop::Main() { return Runtime::Current().Loop(); }

FrameLoop::HandlerId FrameLoop::Add(FramePhase phase, Handler handler, int order) {
    Entry e{_nextId++, order, _sequence++, std::move(handler)};
    HandlerId id = e.Id;
    // A handler added during Update for Render still runs in this frame; one added during Update
    // for Update waits for the next.
    if (_inFrame) {
        // Merged just before the phase next runs, so a running phase never sees it.
        _pending[static_cast<int>(phase)].push_back(std::move(e));
        return id;
    }
    Insert(static_cast<int>(phase), std::move(e));
    return id;
}

void FrameLoop::Insert(int phase, Entry e) {
    auto& list = _phases[phase];
    // Finds the place after entries of equal order: with orders 0, 0, 5 in the list, a new 0 lands
    // third, before the 5.
    auto pos = std::upper_bound(list.begin(), list.end(), e, [](const Entry& a, const Entry& b) {
        return a.Order != b.Order ? a.Order < b.Order : a.Sequence < b.Sequence;
    });
    list.insert(pos, std::move(e));
}

void FrameLoop::Remove(HandlerId id) {
    for (auto& list : _phases) {
        for (auto& e : list) {
            // Erasing here would shift the entries under the index walk in Step and make it skip a
            // handler.
            if (e.Id == id) e.Fn = nullptr;  // compacted after the phase runs
        }
    }
    for (auto& list : _pending) {
        for (auto& e : list) {
            if (e.Id == id) e.Fn = nullptr;
        }
    }
}

void FrameLoop::SetTimeScale(float scale) { _clocks.TimeScale = scale < 0 ? 0 : scale; }

void FrameLoop::ResetClocks() { _clocks = Clocks{}; }

void FrameLoop::RequestFrameAt(double realTime) {
    // One time is held, the earliest: with 5.0 waiting, 3.0 replaces it and 7.0 is dropped.
    if (!_frameAt || realTime < *_frameAt) _frameAt = realTime;
}

void FrameLoop::RequestFrameAfter(double seconds, bool scaled) {
    if (scaled) {
        if (_clocks.TimeScale <= 0) return;  // game time stands still: nothing comes due
        // At a TimeScale of 0.5, 2 seconds of game time take 4 real seconds.
        seconds /= _clocks.TimeScale;
    }
    RequestFrameAt(_clocks.RealTime + std::max(0.0, seconds));
}

void FrameLoop::WakeFromAnyThread() {
    RequestFrame();
    if (_waker) _waker();
}

void FrameLoop::Step(double unscaledDelta, std::optional<double> realDelta) {
    if (unscaledDelta < 0) unscaledDelta = 0;
    double real = realDelta.value_or(unscaledDelta);
    _clocks.UnscaledDeltaTime = static_cast<float>(unscaledDelta);
    _clocks.DeltaTime = static_cast<float>(unscaledDelta * _clocks.TimeScale);
    _clocks.RealDeltaTime = static_cast<float>(real);
    _clocks.UnscaledTime += unscaledDelta;
    _clocks.Time += unscaledDelta * _clocks.TimeScale;
    _clocks.RealTime += real;
    _clocks.FrameCount += 1;
    // What is asked for from here on is for the next frame.
    _frameRequested.store(false, std::memory_order_relaxed);
    _frameAt.reset();

    _inFrame = true;
    for (int p = 0; p < FramePhaseCount; ++p) {
        _phase = static_cast<FramePhase>(p);
        auto pending = std::move(_pending[p]);
        _pending[p].clear();
        for (auto& e : pending) {
            if (e.Fn) Insert(p, std::move(e));
        }
        auto& list = _phases[p];
        for (std::size_t i = 0; i < list.size(); ++i) {
            if (list[i].Fn) {
                Handler fn = list[i].Fn;  // copy: the handler may remove itself
                fn();
            }
        }
        list.erase(std::remove_if(list.begin(), list.end(), [](const Entry& e) { return !e.Fn; }), list.end());
    }
    _phase = FramePhase::Input;
    _inFrame = false;
}

void FrameLoop::StepFrames(int frames, double dt) {
    for (int i = 0; i < frames; ++i) Step(dt);
}

}  // namespace Engine
