#pragma once
// While held, the router of world taps drops every tap.
#include "Core/Semaphore.h"
#include "Framework/CountedScope.h"

namespace Framework {

class GlobalTapGestureLock {
public:
    using Scope = CountedScope<GlobalTapGestureLock>;

    bool Set() { return _semaphore.Set(); }
    bool Unset() { return _semaphore.Unset(); }
    [[nodiscard]] Scope Lock() {
        Set();
        return Scope::Adopt(*this);
    }
    bool IsLocked() const { return static_cast<bool>(_semaphore); }
    explicit operator bool() const { return IsLocked(); }
    int Count() const { return _semaphore.Count(); }

private:
    Core::Semaphore _semaphore;
};

}  // namespace Framework
