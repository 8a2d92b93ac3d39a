#pragma once
// The counted lock of the back key: while it is held the back-key input manager does
// not deliver the key, and handlers pressed directly (a touch blocker, a back-key
// button) swallow it. One project-wide instance, shared with the input lock.
#include "Core/Semaphore.h"
#include "Framework/CountedScope.h"

namespace Framework {

class BackKeyLock {
public:
    using Scope = CountedScope<BackKeyLock>;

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
