#pragma once
// Awaitable tasks on the main loop (C++20 coroutines).
//
// When code runs:
// - A coroutine returning Task<T> starts at once and runs synchronously, inside
//   the call, until its first co_await of something not yet complete. A task that
//   never suspends is already complete when the call returns.
// - When a task completes (its coroutine returns or throws, or its completion
//   source is set), every coroutine awaiting it resumes at once, inline, in the
//   order they began to await. Awaiting a completed task does not suspend.
// - Frame waits (NextFrame, Delay, WaitUntil, WaitWhile; FrameWaits.h) complete
//   in the frame loop's Tasks phase, after Update and before Tweens, never in the
//   frame in which they were started. Waits of one frame complete in the order
//   they were started. Work handed back from other threads (a completion source
//   set off the main thread, RunOnThreadPool) also resumes there, first.
// - Cancelling a token does not resume a frame wait inside Cancel(): the wait
//   sees the request at the next Tasks phase and its awaiter then resumes with
//   OperationCanceledException. A wait started with a token that is already
//   cancelled returns a task that is already cancelled.
//
// Failures: an exception escaping a coroutine faults its task and is rethrown at
// every awaiter; OperationCanceledException marks it cancelled instead. A task
// that nobody awaits is detached when its last Task handle goes (or on Forget());
// if it fails (other than by cancellation) and nobody has read the failure, the
// exception goes to the one global handler (Tasks::SetUnhandledExceptionHandler;
// by default Engine::Log::Exception). Cancellation is never reported.
//
// Ownership: a coroutine frame owns itself and is destroyed when its body ends.
// Task handles, awaiters and producers share only the small completion state. A
// frame suspended on something whose producer goes away without completing it (a
// dropped completion source, a frame wait dropped when its Engine::Runtime ends) is
// destroyed, and so are the frames awaiting it in turn; their tasks end cancelled.
//
// Main thread only, except TaskCompletionSource's TrySet* calls, which may come
// from any thread (the completion is then handed to the main loop).

#include "engine/Tasks/OperationCanceledException.h"

#include <coroutine>
#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <type_traits>
#include <utility>
#include <vector>

namespace Engine {

enum class TaskStatus { Pending, Succeeded, Faulted, Canceled };

template <class T = void>
class Task;

namespace Tasks {
using UnhandledExceptionHandler = std::function<void(std::exception_ptr)>;
// Replaces the handler of failures of detached tasks; an empty handler restores
// the default, which logs through Engine::Log::Exception.
void SetUnhandledExceptionHandler(UnhandledExceptionHandler handler);
// Sends a failure to the handler (also for code that catches at its own boundary).
void ReportUnhandledException(std::exception_ptr error);
bool IsMainThread();
// Runs `work` on the main loop at the start of the next Tasks phase. Any thread.
void PostToMainThread(std::function<void()> work);
// True for an OperationCanceledException.
bool IsCancellation(std::exception_ptr error);
}  // namespace Tasks

namespace Detail {

// Registers the main loop's Tasks-phase handler once (main thread; no-op elsewhere).
void EnsureTaskLoop();

class TaskStateBase : public std::enable_shared_from_this<TaskStateBase> {
public:
    virtual ~TaskStateBase() = default;

    TaskStatus Status = TaskStatus::Pending;
    std::exception_ptr Error;
    int Holders = 0;        // live Task handles
    bool Observed = false;  // the outcome was read by an awaiter or a handle
    bool Reported = false;

    bool IsDone() const { return Status != TaskStatus::Pending; }
    void AddContinuation(std::coroutine_handle<> handle);
    void RemoveContinuation(std::coroutine_handle<> handle);
    // Runs `callback` when the task completes (at once when it has). Callbacks are
    // dropped, not run, when the task is abandoned.
    void AddCallback(std::function<void()> callback);
    // Sets the outcome, resumes the awaiters and reports an unread failure of a
    // detached task.
    void Complete(TaskStatus status, std::exception_ptr error);
    // The producer went away without completing: ends cancelled and destroys the
    // awaiting frames.
    void Abandon();
    void ReleaseHolder();
    std::exception_ptr TakeError() {
        Observed = true;
        return Error;
    }

private:
    void ReportIfUnobserved();
    struct Continuation {
        std::coroutine_handle<> Handle;
        std::function<void()> Callback;
    };
    std::vector<Continuation> _continuations;
};

template <class T>
class TaskState : public TaskStateBase {
public:
    std::optional<T> Value;
};

template <>
class TaskState<void> : public TaskStateBase {};

template <class T>
class TaskAwaiter {
public:
    explicit TaskAwaiter(std::shared_ptr<TaskState<T>> state) : _state(std::move(state)) {}
    TaskAwaiter(TaskAwaiter&& other) noexcept : _state(std::move(other._state)), _handle(other._handle) {
        other._handle = {};
    }
    TaskAwaiter(const TaskAwaiter&) = delete;
    TaskAwaiter& operator=(const TaskAwaiter&) = delete;
    TaskAwaiter& operator=(TaskAwaiter&&) = delete;
    ~TaskAwaiter() {
        // Destroyed while suspended (the awaiting frame was destroyed): unhook.
        if (_handle && _state && !_state->IsDone()) _state->RemoveContinuation(_handle);
    }

    bool await_ready() const {
        if (!_state) throw std::logic_error("Awaiting an empty Task.");
        return _state->IsDone();
    }
    void await_suspend(std::coroutine_handle<> handle) {
        _handle = handle;
        _state->AddContinuation(handle);
    }
    T await_resume() {
        _handle = {};
        if (_state->Status != TaskStatus::Succeeded) std::rethrow_exception(_state->TakeError());
        _state->Observed = true;
        if constexpr (!std::is_void_v<T>) {
            if constexpr (std::is_copy_constructible_v<T>) {
                return *_state->Value;
            } else {
                return std::move(*_state->Value);
            }
        }
    }

private:
    std::shared_ptr<TaskState<T>> _state;
    std::coroutine_handle<> _handle;
};

template <class T>
class TaskPromise;

struct TaskFinalAwaiter {
    bool await_ready() const noexcept { return false; }
    template <class P>
    void await_suspend(std::coroutine_handle<P> handle) noexcept {
        auto& promise = handle.promise();
        auto state = promise.State;
        TaskStatus outcome = promise.Outcome;
        std::exception_ptr error = promise.Error;
        promise.Finished = true;
        handle.destroy();  // the frame is gone before any awaiter resumes
        state->Complete(outcome, std::move(error));
    }
    void await_resume() const noexcept {}
};

template <class T>
class TaskPromiseBase {
public:
    std::shared_ptr<TaskState<T>> State = std::make_shared<TaskState<T>>();
    TaskStatus Outcome = TaskStatus::Pending;
    std::exception_ptr Error;
    bool Finished = false;

    TaskPromiseBase() = default;
    TaskPromiseBase(const TaskPromiseBase&) = delete;
    TaskPromiseBase& operator=(const TaskPromiseBase&) = delete;
    ~TaskPromiseBase() {
        if (!Finished) State->Abandon();
    }

    std::suspend_never initial_suspend() const noexcept { return {}; }
    TaskFinalAwaiter final_suspend() const noexcept { return {}; }
    void unhandled_exception() noexcept {
        Error = std::current_exception();
        Outcome = Tasks::IsCancellation(Error) ? TaskStatus::Canceled : TaskStatus::Faulted;
    }
};

template <class T>
class TaskPromise : public TaskPromiseBase<T> {
public:
    Task<T> get_return_object();
    template <class U = T>
    void return_value(U&& value) {
        this->State->Value.emplace(std::forward<U>(value));
        this->Outcome = TaskStatus::Succeeded;
    }
};

template <>
class TaskPromise<void> : public TaskPromiseBase<void> {
public:
    Task<void> get_return_object();
    void return_void() { Outcome = TaskStatus::Succeeded; }
};

}  // namespace Detail

// A handle on one asynchronous operation. Copies share the operation; it may be
// awaited by any number of coroutines. Discarding a returned task is a warning:
// await it, keep it, or call Forget() to detach it on purpose.
template <class T>
class [[nodiscard]] Task {
public:
    using promise_type = Detail::TaskPromise<T>;
    using ValueType = T;

    // An empty task: IsValid() is false and awaiting it throws std::logic_error.
    Task() = default;
    explicit Task(std::shared_ptr<Detail::TaskState<T>> state) : _state(std::move(state)) {
        if (_state) ++_state->Holders;
    }
    Task(const Task& other) : Task(other._state) {}
    Task(Task&& other) noexcept : _state(std::move(other._state)) {}
    Task& operator=(Task other) noexcept {
        std::swap(_state, other._state);
        return *this;
    }
    ~Task() { Release(); }

    bool IsValid() const { return _state != nullptr; }
    TaskStatus Status() const { return _state ? _state->Status : TaskStatus::Pending; }
    // Finished in any way: succeeded, faulted or cancelled.
    bool IsCompleted() const { return _state && _state->IsDone(); }
    bool IsCompletedSuccessfully() const { return Status() == TaskStatus::Succeeded; }
    bool IsFaulted() const { return Status() == TaskStatus::Faulted; }
    bool IsCanceled() const { return Status() == TaskStatus::Canceled; }

    // The failure or cancellation (null while pending or after success). Reading
    // it counts as observing the failure.
    std::exception_ptr Exception() const { return _state ? _state->TakeError() : nullptr; }

    // The result of a completed task; rethrows its failure or cancellation. Throws
    // std::logic_error while the task is pending.
    decltype(auto) Result() const {
        if (!IsCompleted()) throw std::logic_error("The task has not completed.");
        if (_state->Status != TaskStatus::Succeeded) std::rethrow_exception(_state->TakeError());
        _state->Observed = true;
        if constexpr (!std::is_void_v<T>) return static_cast<const T&>(*_state->Value);
    }

    // Detaches the task: this handle lets go; a later failure goes to the global
    // handler unless another handle or an awaiter reads it.
    void Forget() { Release(); }

    Detail::TaskAwaiter<T> operator co_await() const { return Detail::TaskAwaiter<T>(_state); }

    // For the combinators.
    const std::shared_ptr<Detail::TaskState<T>>& State() const { return _state; }

private:
    void Release() {
        if (_state) {
            auto state = std::move(_state);
            _state.reset();
            state->ReleaseHolder();
        }
    }
    std::shared_ptr<Detail::TaskState<T>> _state;
};

namespace Detail {
template <class T>
Task<T> TaskPromise<T>::get_return_object() {
    return Task<T>(this->State);
}
inline Task<void> TaskPromise<void>::get_return_object() { return Task<void>(State); }

template <class T>
struct IsTaskType : std::false_type {};
template <class T>
struct IsTaskType<Task<T>> : std::true_type {};

// The producing side of a task that no coroutine body completes: completion
// sources, frame waits, combinators. Abandons the task when destroyed pending.
template <class T>
class Producer {
public:
    Producer() : _state(std::make_shared<TaskState<T>>()) {}
    Producer(const Producer&) = delete;
    Producer& operator=(const Producer&) = delete;
    ~Producer() { _state->Abandon(); }

    Task<T> GetTask() const { return Task<T>(_state); }
    bool IsDone() const { return _state->IsDone(); }

    template <class U = T>
        requires(!std::is_void_v<T>)
    bool SetResult(U&& value) {
        if (_state->IsDone()) return false;
        _state->Value.emplace(std::forward<U>(value));
        _state->Complete(TaskStatus::Succeeded, nullptr);
        return true;
    }
    bool SetResult()
        requires std::is_void_v<T>
    {
        if (_state->IsDone()) return false;
        _state->Complete(TaskStatus::Succeeded, nullptr);
        return true;
    }
    bool SetException(std::exception_ptr error) {
        if (_state->IsDone()) return false;
        const TaskStatus status = Tasks::IsCancellation(error) ? TaskStatus::Canceled : TaskStatus::Faulted;
        _state->Complete(status, std::move(error));
        return true;
    }
    bool SetCanceled() { return SetException(std::make_exception_ptr(OperationCanceledException())); }

private:
    std::shared_ptr<TaskState<T>> _state;
};
}  // namespace Detail

template <class T>
concept TaskType = Detail::IsTaskType<std::remove_cvref_t<T>>::value;

namespace Tasks {

template <class T>
Task<std::decay_t<T>> FromResult(T&& value) {
    Detail::Producer<std::decay_t<T>> producer;
    producer.SetResult(std::forward<T>(value));
    return producer.GetTask();
}

inline Task<void> CompletedTask() {
    Detail::Producer<void> producer;
    producer.SetResult();
    return producer.GetTask();
}

template <class T = void>
Task<T> FromException(std::exception_ptr error) {
    Detail::Producer<T> producer;
    producer.SetException(std::move(error));
    return producer.GetTask();
}

template <class T = void>
Task<T> FromCanceled() {
    Detail::Producer<T> producer;
    producer.SetCanceled();
    return producer.GetTask();
}

// Runs an asynchronous lambda safely: the callable (and its captures) is kept in
// this coroutine's frame until the task it returns has finished. Use it for
// detached lambdas: Tasks::Run([this] () -> Task<> { ... }).Forget();
template <class F>
    requires TaskType<std::invoke_result_t<F&>>
std::invoke_result_t<F&> Run(F f) {
    co_return co_await f();
}

}  // namespace Tasks

}  // namespace Engine
