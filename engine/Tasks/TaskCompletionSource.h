#pragma once
// A task completed by hand: the first TrySet* wins, later ones return false.
//
// Copies share one source. The TrySet* calls may come from any thread: on the
// main thread the awaiters resume inside the call; from another thread the
// completion is handed to the main loop and the awaiters resume in the next
// Tasks phase. When the last copy goes without a result, the task is abandoned:
// it ends cancelled and the frames awaiting it are destroyed (see Task.h).
#include "engine/Tasks/Task.h"

#include <atomic>
#include <functional>
#include <memory>

namespace Engine {

template <class T = void>
class TaskCompletionSource {
public:
    TaskCompletionSource() : _core(std::make_shared<Core>()) { Detail::EnsureTaskLoop(); }

    // The task this source completes (the same operation every time).
    Engine::Task<T> Task() const { return _core->Producer.GetTask(); }

    template <class U = T>
        requires(!std::is_void_v<T>)
    bool TrySetResult(U&& value) {
        if (!Claim()) return false;
        if (Tasks::IsMainThread()) {
            _core->Producer.SetResult(std::forward<U>(value));
        } else {
            Tasks::PostToMainThread(
                [core = _core, v = T(std::forward<U>(value))]() mutable { core->Producer.SetResult(std::move(v)); });
        }
        return true;
    }
    bool TrySetResult()
        requires std::is_void_v<T>
    {
        if (!Claim()) return false;
        if (Tasks::IsMainThread()) {
            _core->Producer.SetResult();
        } else {
            Tasks::PostToMainThread([core = _core] { core->Producer.SetResult(); });
        }
        return true;
    }
    // An OperationCanceledException cancels the task instead of faulting it.
    bool TrySetException(std::exception_ptr error) {
        if (!Claim()) return false;
        if (Tasks::IsMainThread()) {
            _core->Producer.SetException(std::move(error));
        } else {
            Tasks::PostToMainThread([core = _core, error] { core->Producer.SetException(error); });
        }
        return true;
    }
    template <class E>
        requires std::is_base_of_v<std::exception, E>
    bool TrySetException(const E& error) {
        return TrySetException(std::make_exception_ptr(error));
    }
    bool TrySetCanceled() { return TrySetException(std::make_exception_ptr(OperationCanceledException())); }

private:
    struct Core {
        Detail::Producer<T> Producer;
        std::atomic<bool> Claimed{false};
    };
    bool Claim() { return !_core->Claimed.exchange(true); }
    std::shared_ptr<Core> _core;
};

}  // namespace Engine
