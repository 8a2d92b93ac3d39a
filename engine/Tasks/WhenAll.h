#pragma once
// Combinators over tasks: WhenAll waits for every task, WhenAny for the first.
//
// WhenAll completes when all its tasks have completed. When some failed, it
// rethrows the failure of the first of them in argument order (a failure beats a
// cancellation); the other outcomes count as observed. Results come back in
// argument order.
//
// WhenAny completes, inside the completion of the first task to complete, with
// that task's index; when that task failed or was cancelled, WhenAny fails or is
// cancelled the same way. The other tasks keep running; a later failure of one of
// them goes to the global handler unless the caller still holds and reads it.
#include "engine/Tasks/Task.h"

#include <cstddef>
#include <memory>
#include <tuple>
#include <vector>

namespace Engine {

namespace Detail {
template <class T>
Task<void> AwaitNoThrow(Task<T> task, std::exception_ptr& error) {
    try {
        co_await task;
    } catch (...) {
        auto e = std::current_exception();
        if (!error || (Tasks::IsCancellation(error) && !Tasks::IsCancellation(e))) error = e;
    }
}
}  // namespace Detail

inline Task<void> WhenAll(std::vector<Task<void>> tasks) {
    std::exception_ptr error;
    for (auto& t : tasks) co_await Detail::AwaitNoThrow(t, error);
    if (error) std::rethrow_exception(error);
}

template <class T>
    requires(!std::is_void_v<T>)
Task<std::vector<T>> WhenAll(std::vector<Task<T>> tasks) {
    std::exception_ptr error;
    for (auto& t : tasks) co_await Detail::AwaitNoThrow(t, error);
    if (error) std::rethrow_exception(error);
    std::vector<T> results;
    results.reserve(tasks.size());
    for (auto& t : tasks) results.push_back(co_await t);
    co_return results;
}

// Waits for tasks of no result.
template <class... T>
    requires(sizeof...(T) > 0 && (std::is_void_v<T> && ...))
Task<void> WhenAll(Task<T>... tasks) {
    std::vector<Task<void>> list{std::move(tasks)...};
    co_await WhenAll(std::move(list));
}

// Waits for tasks with results and gives them as a tuple.
template <class... T>
    requires(sizeof...(T) > 0 && (!std::is_void_v<T> && ...))
Task<std::tuple<T...>> WhenAll(Task<T>... tasks) {
    std::exception_ptr error;
    (co_await Detail::AwaitNoThrow(tasks, error), ...);
    if (error) std::rethrow_exception(error);
    co_return std::tuple<T...>{tasks.Result()...};
}

namespace Detail {
template <class T>
void AttachAny(const Task<T>& task, int index, const std::shared_ptr<Producer<int>>& producer) {
    auto state = task.State();
    if (!state) throw std::logic_error("WhenAny over an empty Task.");
    std::weak_ptr<TaskState<T>> weak = state;
    state->AddCallback([producer, weak, index] {
        auto s = weak.lock();
        if (!s || producer->IsDone()) return;
        if (s->Status == TaskStatus::Succeeded) {
            producer->SetResult(index);
        } else {
            producer->SetException(s->TakeError());
        }
    });
}
}  // namespace Detail

// Over a list of tasks of any one type; an empty list is a programming error.
template <class T>
Task<int> WhenAny(const std::vector<Task<T>>& tasks) {
    if (tasks.empty()) throw std::invalid_argument("WhenAny needs at least one task.");
    auto producer = std::make_shared<Detail::Producer<int>>();
    Task<int> result = producer->GetTask();
    for (std::size_t i = 0; i < tasks.size() && !producer->IsDone(); ++i) {
        Detail::AttachAny(tasks[i], static_cast<int>(i), producer);
    }
    return result;
}

// Over tasks of any types, given as arguments.
template <class... T>
    requires(sizeof...(T) > 0)
Task<int> WhenAny(const Task<T>&... tasks) {
    auto producer = std::make_shared<Detail::Producer<int>>();
    Task<int> result = producer->GetTask();
    int index = 0;
    ((producer->IsDone() ? void() : Detail::AttachAny(tasks, index, producer), ++index), ...);
    return result;
}

}  // namespace Engine
