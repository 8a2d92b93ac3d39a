#pragma once
// A group of disposables disposed together, in the order they were added. It is
// also disposed when destroyed, so an owner holding one as a field releases its
// subscriptions with it. After Dispose, anything added is disposed at once.
#include "engine/Reactive/IDisposable.h"

#include <cstddef>
#include <vector>

namespace Engine {

class CompositeDisposable final : public IDisposable {
public:
    CompositeDisposable() = default;
    CompositeDisposable(const CompositeDisposable&) = delete;
    CompositeDisposable& operator=(const CompositeDisposable&) = delete;
    ~CompositeDisposable() override { Dispose(); }

    void Add(DisposablePtr item);
    // Disposes and removes every item; the group stays usable.
    void Clear();
    void Dispose() override;

    std::size_t Count() const { return _items.size(); }
    bool IsDisposed() const { return _disposed; }

private:
    std::vector<DisposablePtr> _items;
    bool _disposed = false;
};

}  // namespace Engine
