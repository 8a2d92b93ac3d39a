/*
 * Subscribing adds a handler to the main loop's Tasks phase that compares the chosen clock with
 * the next due time whenever it runs. The handler and the returned disposable share one state,
 * which lives as long as either holds it. Disposing marks that state, drops the callback and
 * removes the handler.
 */
#include "engine/Reactive/Observable.h"

#include "engine/Core/FrameLoop.h"
#include "engine/Reactive/Disposable.h"

#include <memory>
#include <stdexcept>

namespace Engine {

namespace {
double Now(DelayType type) {
    const Clocks& c = FrameLoop::Main().Clock();
    switch (type) {
        case DelayType::Scaled: return c.Time;
        case DelayType::Unscaled: return c.UnscaledTime;
        case DelayType::Realtime: return c.RealTime;
    }
    return c.Time;
}
}  // namespace

DisposablePtr Observable::IntervalSource::Subscribe(std::function<void(std::int64_t)> onTick) const {
    if (!(_period > 0)) throw std::invalid_argument("An interval needs a positive period.");
    struct State {
        std::function<void(std::int64_t)> OnTick;
        double Start;
        double Period;
        DelayType Type;
        std::int64_t Next = 0;
        bool Disposed = false;
    };
    auto state = std::make_shared<State>(State{std::move(onTick), Now(_type), _period, _type});
    FrameLoop::HandlerId id = FrameLoop::Main().Add(FramePhase::Tasks, [state] {
        if (state->Disposed) return;
        // Worked out from the start and not from the last tick, so late frames add no drift: start
        // 10, period 0.5 and Next 2 give 11.5.
        double due = state->Start + static_cast<double>(state->Next + 1) * state->Period;
        auto& loop = FrameLoop::Main();
        if (Now(state->Type) < due - 1e-9) {
            loop.RequestFrameAfter(due - Now(state->Type), state->Type == DelayType::Scaled);
            return;
        }
        // Counted before the callback, so one that throws is not given the same number again.
        std::int64_t n = state->Next++;
        auto onTick = state->OnTick;  // a copy: the callback may dispose the subscription
        if (onTick) onTick(n);
        if (!state->Disposed) loop.RequestFrame();  // the next tick is looked at from the next frame
    });
    return Disposable::Create([state, id] {
        state->Disposed = true;
        state->OnTick = nullptr;
        FrameLoop::Main().Remove(id);
    });
}

}  // namespace Engine
