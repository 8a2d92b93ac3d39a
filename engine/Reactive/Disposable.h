#pragma once
// A disposable that runs an action once, on its first Dispose.
#include "engine/Reactive/IDisposable.h"

#include <functional>
#include <memory>

namespace Engine {

class Disposable final : public IDisposable {
public:
    explicit Disposable(std::function<void()> action) : _action(std::move(action)) {}

    static DisposablePtr Create(std::function<void()> action) { return std::make_shared<Disposable>(std::move(action)); }
    // Does nothing when disposed.
    static DisposablePtr Empty() { return std::make_shared<Disposable>(nullptr); }

    void Dispose() override {
        if (_disposed) return;
        _disposed = true;
        auto action = std::move(_action);
        _action = nullptr;
        if (action) action();
    }
    bool IsDisposed() const { return _disposed; }

private:
    std::function<void()> _action;
    bool _disposed = false;
};

}  // namespace Engine
