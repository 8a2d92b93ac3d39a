#pragma once
// The handle of an asynchronous asset load (see Addressables.h).
//
// A load completes on a later frame than the one it was started in, in the Tasks
// phase of the main frame loop, like a real asynchronous load. WaitForCompletion()
// completes it at once on the calling (main) thread instead; nothing waits on another
// thread, so it cannot deadlock. A load that fails (missing address, unreadable or
// undecodable file, an asset of another type than asked for) ends with status Failed
// and a message.
//
// Awaiting a handle (co_await handle, or its ToTask()) gives the asset, or throws the
// load's error (an AssetError, or what the builder threw).
//
// Copies of a handle share one operation. The operation owns the loaded asset until
// Release(): then every copy becomes invalid and gives no result (objects already
// taken from it keep themselves alive).
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/Assets/AssetError.h"
#include "engine/Assets/AssetValue.h"
#include "engine/Tasks/Task.h"
#include "engine/Tasks/TaskCompletionSource.h"

namespace Engine {

enum class AsyncOperationStatus { None, Succeeded, Failed };

namespace detail {
class AssetOperation {
public:
    std::string Address;
    std::function<AssetValue()> Work;  // the load itself; throws on failure
    AssetValue (*Retype)(const AssetValue&) = nullptr;  // to the asked type, empty when it is not one
    std::string WantedName;
    AsyncOperationStatus Status = AsyncOperationStatus::None;
    AssetValue Result;
    std::shared_ptr<void> Typed;  // the result as the asked type
    std::string Error;
    std::exception_ptr Exception;
    bool Released = false;
    std::int64_t StartFrame = 0;
    std::vector<std::function<void()>> Callbacks;

    // Runs the load now if it has not completed, then the completion callbacks.
    void Complete();
    void Release();
};
}  // namespace detail

template <class T>
class AsyncOperationHandle {
public:
    AsyncOperationHandle() = default;
    explicit AsyncOperationHandle(std::shared_ptr<detail::AssetOperation> op) : _op(std::move(op)) {}

    bool IsValid() const { return _op && !_op->Released; }
    bool IsDone() const { return IsValid() && _op->Status != AsyncOperationStatus::None; }
    AsyncOperationStatus Status() const { return IsValid() ? _op->Status : AsyncOperationStatus::None; }
    // The loaded asset; null until the load has succeeded, after a failure and after Release.
    std::shared_ptr<T> Result() const {
        if (!IsValid() || _op->Status != AsyncOperationStatus::Succeeded) return nullptr;
        return std::static_pointer_cast<T>(_op->Typed);
    }
    // Why the load failed ("" otherwise).
    const std::string& Error() const {
        static const std::string none;
        return IsValid() ? _op->Error : none;
    }
    // The failure as an exception (an AssetError), or null.
    std::exception_ptr OperationException() const { return IsValid() ? _op->Exception : nullptr; }
    const std::string& Address() const {
        static const std::string none;
        return _op ? _op->Address : none;
    }

    // Completes the load now if it is still running and returns the result (null on failure).
    std::shared_ptr<T> WaitForCompletion() {
        if (!IsValid()) return nullptr;
        _op->Complete();
        return Result();
    }
    // Calls back once when the load completes; at once when it already has. A released
    // load calls nothing.
    void Completed(std::function<void(const AsyncOperationHandle<T>&)> callback) const {
        if (!IsValid() || !callback) return;
        auto call = [self = *this, cb = std::move(callback)] { cb(self); };
        if (_op->Status != AsyncOperationStatus::None) call();
        else _op->Callbacks.push_back(std::move(call));
    }
    // Drops the operation and the asset it holds; a load still running never completes.
    void Release() {
        if (_op) _op->Release();
    }

    // A task that completes with the asset, or fails with the load's error. A load
    // released before it completes leaves the task cancelled.
    Engine::Task<std::shared_ptr<T>> ToTask() const {
        TaskCompletionSource<std::shared_ptr<T>> source;
        if (!IsValid()) {
            source.TrySetException(AssetError("the load of \"" + Address() + "\" has been released"));
            return source.Task();
        }
        Completed([source](const AsyncOperationHandle<T>& h) mutable {
            if (h.Status() == AsyncOperationStatus::Succeeded) source.TrySetResult(h.Result());
            else source.TrySetException(h.OperationException());
        });
        return source.Task();
    }
    auto operator co_await() const { return ToTask().operator co_await(); }

    bool operator==(const AsyncOperationHandle& o) const { return _op == o._op; }

private:
    std::shared_ptr<detail::AssetOperation> _op;
};

}  // namespace Engine
