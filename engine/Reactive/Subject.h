#pragma once
// An event stream: OnNext sends a value to every subscriber, OnCompleted ends the
// stream (later values are ignored; a later subscriber is told at once that it has
// ended). Subscriptions are disposables and may outlive the subject. Main thread.
// See ObserverList.h for what subscribing and disposing inside a callback do.
#include "engine/Reactive/Disposable.h"
#include "engine/Reactive/ObserverList.h"

#include <functional>

namespace Engine {

template <class T>
class Subject {
public:
    Subject() = default;
    Subject(const Subject&) = delete;
    Subject& operator=(const Subject&) = delete;

    void OnNext(const T& value) {
        if (_completed) return;
        _observers.Next(value);
    }

    void OnCompleted() {
        if (_completed) return;
        _completed = true;
        _observers.Completed();
    }

    [[nodiscard]] DisposablePtr Subscribe(std::function<void(const T&)> onNext,
                                          std::function<void()> onCompleted = {}) {
        if (_completed) {
            if (onCompleted) onCompleted();
            return Disposable::Empty();
        }
        return _observers.Subscription(_observers.Add(std::move(onNext), std::move(onCompleted)));
    }

    bool HasObservers() const { return _observers.Count() > 0; }
    bool IsCompleted() const { return _completed; }

private:
    Detail::ObserverList<T> _observers;
    bool _completed = false;
};

}  // namespace Engine
