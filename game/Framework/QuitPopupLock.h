#pragma once
// While held, the back key that reaches the bottom of the back-key order is swallowed
// instead of opening the quit prompt (full-screen scripted sequences hold it).
#include "Core/Semaphore.h"
#include "Framework/CountedScope.h"

namespace Framework {

class QuitPopupLock {
public:
    using Scope = CountedScope<QuitPopupLock>;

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
