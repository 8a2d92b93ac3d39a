// Completion state of tasks, the failure handler, and the frame-wait scheduler
// that the main loop runs in its Tasks phase.
#include "engine/Core/FrameLoop.h"
#include "engine/Core/Log.h"
#include "engine/Core/Runtime.h"
#include "engine/Tasks/FrameWaits.h"
#include "engine/Tasks/Task.h"

#include <algorithm>
#include <optional>
#include <utility>
#include <mutex>
#include <thread>

namespace Engine {

namespace {

// The thread that runs static initialisation is the main thread.
const std::thread::id g_mainThread = std::this_thread::get_id();

// One pending frame wait.
struct Waiter {
    std::shared_ptr<Detail::Producer<void>> Producer;
    std::function<bool()> IsDone;  // null: done at its first check
    CancellationToken Token;
    std::int64_t StartFrame = 0;
    // A delay: done when its clock reaches Due (the loop may sleep until then).
    std::optional<std::pair<DelayType, double>> Due;
};

double Now(DelayType type);

class Scheduler {
public:
    static Scheduler& Instance();

    Task<void> Add(std::function<bool()> isDone, CancellationToken token,
                   std::optional<std::pair<DelayType, double>> due = std::nullopt) {
        EnsureRegistered();
        auto producer = std::make_shared<Detail::Producer<void>>();
        Task<void> task = producer->GetTask();
        _waiters.push_back(Waiter{std::move(producer), std::move(isDone), std::move(token),
                                  FrameLoop::Main().Clock().FrameCount, due});
        RequestFrames(_waiters.back());
        return task;
    }

    void Post(std::function<void()> work) {
        {
            std::lock_guard lock(_postedMutex);
            _posted.push_back(std::move(work));
        }
        if (Tasks::IsMainThread()) {
            EnsureRegistered();
            FrameLoop::Main().RequestFrame();
        } else {
            FrameLoop::Main().WakeFromAnyThread();
        }
    }

    std::size_t PendingCount() const { return _waiters.size(); }

    void Reset() {
        // Destroying a waiter may destroy frames whose destructors start new waits,
        // so drain until nothing is left.
        for (int round = 0; round < 64; ++round) {
            std::vector<std::function<void()>> posted;
            {
                std::lock_guard lock(_postedMutex);
                posted.swap(_posted);
            }
            auto waiters = std::move(_waiters);
            _waiters.clear();
            if (posted.empty() && waiters.empty()) break;
            posted.clear();
            waiters.clear();
        }
    }

    void EnsureRegistered() {
        if (_registered) return;
        _registered = true;
        FrameLoop::Main().Add(FramePhase::Tasks, [this] { Tick(); });
    }

private:

    void Tick() {
        std::vector<std::function<void()>> posted;
        {
            std::lock_guard lock(_postedMutex);
            posted.swap(_posted);
        }
        for (auto& work : posted) {
            try {
                work();
            } catch (...) {
                Tasks::ReportUnhandledException(std::current_exception());
            }
        }
        posted.clear();

        const std::int64_t frame = FrameLoop::Main().Clock().FrameCount;
        auto current = std::move(_waiters);
        _waiters.clear();
        std::vector<Waiter> kept;
        kept.reserve(current.size());
        for (auto& w : current) {
            if (w.StartFrame >= frame) {
                kept.push_back(std::move(w));
                continue;
            }
            if (w.Token.IsCancellationRequested()) {
                w.Producer->SetCanceled();
                continue;
            }
            bool done = true;
            if (w.IsDone) {
                try {
                    done = w.IsDone();
                } catch (...) {
                    w.Producer->SetException(std::current_exception());
                    continue;
                }
            }
            if (done) {
                w.Producer->SetResult();  // resumes the awaiter here; it may add waits
            } else {
                kept.push_back(std::move(w));
            }
        }
        current.clear();
        // Waits started while this phase ran come after the older ones.
        for (auto& w : _waiters) kept.push_back(std::move(w));
        _waiters = std::move(kept);
        for (const auto& w : _waiters) RequestFrames(w);
    }

    // A delay asks for a frame at its due time, any other wait for the next frame.
    static void RequestFrames(const Waiter& w) {
        FrameLoop& loop = FrameLoop::Main();
        if (!w.Due) {
            loop.RequestFrame();
            return;
        }
        loop.RequestFrameAfter(w.Due->second - Now(w.Due->first), w.Due->first == DelayType::Scaled);
    }

    std::vector<Waiter> _waiters;
    std::mutex _postedMutex;
    std::vector<std::function<void()>> _posted;
    bool _registered = false;
};

// The tasks of one runtime: its frame waits, the work handed back to its main loop and
// its failure handler. At the runtime's end the waits are dropped (their frames are
// destroyed) before the assets, prefs and frame loop go.
struct TasksState {
    static constexpr int RuntimeRank = 200;
    Scheduler Waits;
    Tasks::UnhandledExceptionHandler Handler;
    void OnRuntimeShutdown() { Waits.Reset(); }
    ~TasksState() { Waits.Reset(); }
};

TasksState& State() { return Runtime::Current().Get<TasksState>(); }
Scheduler& Scheduler::Instance() { return State().Waits; }
Tasks::UnhandledExceptionHandler& Handler() { return State().Handler; }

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

// ---- completion state -------------------------------------------------------

namespace Detail {

void TaskStateBase::AddContinuation(std::coroutine_handle<> handle) { _continuations.push_back({handle, {}}); }

void TaskStateBase::RemoveContinuation(std::coroutine_handle<> handle) {
    auto it = std::find_if(_continuations.begin(), _continuations.end(),
                           [&](const Continuation& c) { return c.Handle == handle; });
    if (it != _continuations.end()) _continuations.erase(it);
}

void TaskStateBase::AddCallback(std::function<void()> callback) {
    if (IsDone()) {
        callback();
        return;
    }
    _continuations.push_back({{}, std::move(callback)});
}

void TaskStateBase::Complete(TaskStatus status, std::exception_ptr error) {
    if (IsDone()) return;
    auto keepAlive = shared_from_this();
    Status = status;
    Error = std::move(error);
    auto continuations = std::move(_continuations);
    _continuations.clear();
    for (auto& c : continuations) {
        if (c.Handle) {
            c.Handle.resume();
        } else if (c.Callback) {
            c.Callback();
        }
    }
    ReportIfUnobserved();
}

void TaskStateBase::Abandon() {
    if (IsDone()) return;
    auto keepAlive = shared_from_this();
    Status = TaskStatus::Canceled;
    Error = std::make_exception_ptr(OperationCanceledException("The task was abandoned."));
    auto continuations = std::move(_continuations);
    _continuations.clear();
    for (auto& c : continuations) {
        if (c.Handle) c.Handle.destroy();
    }
}

void TaskStateBase::ReleaseHolder() {
    --Holders;
    ReportIfUnobserved();
}

void TaskStateBase::ReportIfUnobserved() {
    if (Status != TaskStatus::Faulted || Observed || Reported || Holders > 0) return;
    Reported = true;
    Tasks::ReportUnhandledException(Error);
}

}  // namespace Detail

// ---- global functions -------------------------------------------------------

namespace Tasks {

void SetUnhandledExceptionHandler(UnhandledExceptionHandler handler) { Handler() = std::move(handler); }

void ReportUnhandledException(std::exception_ptr error) {
    if (!error) return;
    // A task that outlived its runtime still has its failure logged.
    TasksState* state = Runtime::FindCurrent<TasksState>();
    if (auto* handler = state ? &state->Handler : nullptr; handler && *handler) {
        try {
            (*handler)(error);
            return;
        } catch (...) {
            // A handler that fails falls back to the log.
        }
    }
    Log::Exception(error);
}

bool IsMainThread() { return std::this_thread::get_id() == g_mainThread; }

bool IsCancellation(std::exception_ptr error) {
    if (!error) return false;
    try {
        std::rethrow_exception(error);
    } catch (const OperationCanceledException&) {
        return true;
    } catch (...) {
        return false;
    }
}

void PostToMainThread(std::function<void()> work) {
    // A worker that outlives its runtime has nowhere to hand its work back to.
    if (!Tasks::IsMainThread() && !Runtime::TryCurrent()) {
        Log::Warning("[Tasks] work posted to the main loop after the runtime ended was dropped");
        return;
    }
    Scheduler::Instance().Post(std::move(work));
}

std::size_t PendingWaitCount() { return Scheduler::Instance().PendingCount(); }

}  // namespace Tasks

// ---- frame waits ------------------------------------------------------------

Task<void> NextFrame(CancellationToken token) {
    if (token.IsCancellationRequested()) return Tasks::FromCanceled();
    return Scheduler::Instance().Add(nullptr, std::move(token));
}

Task<void> Delay(double seconds, DelayType type, CancellationToken token) {
    if (token.IsCancellationRequested()) return Tasks::FromCanceled();
    const double start = Now(type);
    // Clocks are sums of frame deltas; allow for their rounding.
    const double target = seconds - 1e-9;
    return Scheduler::Instance().Add([start, target, type] { return Now(type) - start >= target; }, std::move(token),
                                     std::make_pair(type, start + target));
}

Task<void> WaitUntil(std::function<bool()> predicate, CancellationToken token) {
    if (token.IsCancellationRequested()) return Tasks::FromCanceled();
    try {
        if (predicate()) return Tasks::CompletedTask();
    } catch (...) {
        return Tasks::FromException(std::current_exception());
    }
    return Scheduler::Instance().Add(std::move(predicate), std::move(token));
}

Task<void> WaitWhile(std::function<bool()> predicate, CancellationToken token) {
    return WaitUntil([p = std::move(predicate)] { return !p(); }, std::move(token));
}

namespace Detail {
void StartWorker(std::function<void()> run) {
    EnsureTaskLoop();
    std::thread(std::move(run)).detach();
}

void EnsureTaskLoop() {
    if (Tasks::IsMainThread()) Scheduler::Instance().EnsureRegistered();
}
}  // namespace Detail

}  // namespace Engine
