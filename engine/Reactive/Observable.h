#pragma once
// Timed streams on the main loop.
#include "engine/Reactive/IDisposable.h"
#include "engine/Tasks/FrameWaits.h"

#include <cstdint>
#include <functional>

namespace Engine {

class Observable {
public:
    // Ticks every `period` seconds on the chosen clock, counted from the moment of
    // subscription (the first tick one period later), in the frame loop's Tasks
    // phase. The tick number starts at 0. At most one tick per frame; a frame that
    // falls behind by several periods is caught up one tick per frame. The
    // schedule does not drift: tick n is due at start + (n + 1) * period.
    class IntervalSource {
    public:
        IntervalSource(double period, DelayType type) : _period(period), _type(type) {}
        [[nodiscard]] DisposablePtr Subscribe(std::function<void(std::int64_t)> onTick) const;

    private:
        double _period;
        DelayType _type;
    };

    static IntervalSource Interval(double seconds, DelayType type = DelayType::Scaled) {
        return IntervalSource(seconds, type);
    }
};

}  // namespace Engine
