#pragma once
// Waits resumed by the main loop in the frame loop's Tasks phase.
//
// Each wait is first checked in the Tasks phase of the frame after the one in
// which it was started (a wait started between frames is first checked in the
// next frame), so none completes in the frame that started it. Waits complete in
// the order they were started. A token cancelled while a wait is pending makes
// the wait end cancelled at its next check; a token cancelled before the call
// gives a task that is already cancelled. See Task.h.
#include "engine/Tasks/CancellationToken.h"
#include "engine/Tasks/Task.h"

#include <exception>
#include <functional>
#include <thread>
#include <type_traits>

namespace Engine {

// Which clock a delay is measured on.
enum class DelayType {
    Scaled,    // game time: slowed or stopped by the time scale
    Unscaled,  // unscaled time: ignores the time scale
    Realtime,  // real time since start-up
};

// Completes in the Tasks phase of the next frame.
Task<void> NextFrame(CancellationToken token = {});

// Completes at the first Tasks phase at which `seconds` have passed on the chosen
// clock since the call (at least one frame, also for 0 seconds).
Task<void> Delay(double seconds, DelayType type = DelayType::Scaled, CancellationToken token = {});

// Checks `predicate` at once: when it holds the task is already complete.
// Otherwise checks it once per frame and completes at the first check at which it
// holds. An exception from the predicate faults the task.
Task<void> WaitUntil(std::function<bool()> predicate, CancellationToken token = {});
// The same with the condition reversed: completes once `predicate` is false.
Task<void> WaitWhile(std::function<bool()> predicate, CancellationToken token = {});

namespace Detail {
// Runs `run` on a new detached worker thread.
void StartWorker(std::function<void()> run);
}  // namespace Detail

// Runs `work` on a worker thread; the task completes on the main loop, in the
// Tasks phase after the work ends, with its result or exception. The work must not
// touch state shared with the main thread.
template <class F>
Task<std::invoke_result_t<F&>> RunOnThreadPool(F work) {
    using R = std::invoke_result_t<F&>;
    auto producer = std::make_shared<Detail::Producer<R>>();
    Task<R> task = producer->GetTask();
    auto shared = std::make_shared<std::pair<std::shared_ptr<Detail::Producer<R>>, F>>(std::move(producer), std::move(work));
    Detail::StartWorker([shared]() mutable {
        auto producerOnMain = std::move(shared->first);  // only the main loop may release it
        std::exception_ptr error;
        if constexpr (std::is_void_v<R>) {
            try {
                shared->second();
            } catch (...) {
                error = std::current_exception();
            }
            Tasks::PostToMainThread([p = std::move(producerOnMain), error] {
                if (error) p->SetException(error); else p->SetResult();
            });
        } else {
            auto value = std::make_shared<std::optional<R>>();
            try {
                value->emplace(shared->second());
            } catch (...) {
                error = std::current_exception();
            }
            Tasks::PostToMainThread([p = std::move(producerOnMain), error, value] {
                if (error) p->SetException(error); else p->SetResult(std::move(**value));
            });
        }
    });
    return task;
}

namespace Tasks {
// Frame waits pending now (tests and diagnostics).
std::size_t PendingWaitCount();
}  // namespace Tasks

}  // namespace Engine
