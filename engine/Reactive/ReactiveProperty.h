#pragma once
// An observable value. A subscriber receives the current value at once, then each
// change. Setting a value equal (==) to the current one notifies nobody.
//
// ReadOnlyReactiveProperty<T> is a view that can read and subscribe but not set;
// copies of a view share the property's value, and stay valid after the property
// is gone. A ReactiveProperty is itself such a view, so an owner can hand out
// `const ReadOnlyReactiveProperty<T>&` to its field. Main thread. See
// ObserverList.h for what subscribing and disposing inside a callback do.
#include "engine/Reactive/Disposable.h"
#include "engine/Reactive/ObserverList.h"

#include <functional>
#include <memory>

namespace Engine {

namespace Detail {
template <class T>
struct PropertyCore {
    T Value;
    ObserverList<T> Observers;
};
}  // namespace Detail

template <class T>
class ReadOnlyReactiveProperty {
public:
    explicit ReadOnlyReactiveProperty(std::shared_ptr<Detail::PropertyCore<T>> core) : _core(std::move(core)) {}

    const T& Value() const { return _core->Value; }

    [[nodiscard]] DisposablePtr Subscribe(std::function<void(const T&)> onNext) const {
        auto entry = _core->Observers.Add(std::move(onNext), nullptr);
        auto subscription = _core->Observers.Subscription(entry);
        T current = _core->Value;  // a copy: the callback may set the property
        if (entry->Active && entry->OnNext) entry->OnNext(current);
        return subscription;
    }

    std::size_t ObserverCount() const { return _core->Observers.Count(); }

protected:
    std::shared_ptr<Detail::PropertyCore<T>> _core;
};

template <class T>
class ReactiveProperty : public ReadOnlyReactiveProperty<T> {
public:
    ReactiveProperty() : ReactiveProperty(T{}) {}
    explicit ReactiveProperty(T initial)
        : ReadOnlyReactiveProperty<T>(
              std::make_shared<Detail::PropertyCore<T>>(Detail::PropertyCore<T>{std::move(initial), {}})) {}
    ReactiveProperty(const ReactiveProperty&) = delete;
    ReactiveProperty& operator=(const ReactiveProperty&) = delete;

    void SetValue(T value) {
        if (this->_core->Value == value) return;
        this->_core->Value = std::move(value);
        T current = this->_core->Value;
        this->_core->Observers.Next(current);
    }

    ReadOnlyReactiveProperty<T> AsReadOnly() const { return ReadOnlyReactiveProperty<T>(this->_core); }
};

}  // namespace Engine
