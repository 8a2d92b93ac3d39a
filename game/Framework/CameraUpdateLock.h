#pragma once
// While held, the camera handler that owns the camera is paused. Being an ISemaphore,
// it can also be held with Core::SemaphoreScope.
#include "Core/ISemaphore.h"
#include "Core/Semaphore.h"
#include "Framework/CountedScope.h"

namespace Framework {

class CameraUpdateLock final : public Core::ISemaphore {
public:
    using Scope = CountedScope<CameraUpdateLock>;

    bool Set() override { return _semaphore.Set(); }
    bool Unset() override { return _semaphore.Unset(); }
    [[nodiscard]] Scope Lock() {
        Set();
        return Scope::Adopt(*this);
    }
    bool IsLocked() const { return static_cast<bool>(_semaphore); }
    int Count() const { return _semaphore.Count(); }

private:
    Core::Semaphore _semaphore;
};

// While held, the tower camera does not scroll by drags.
class CameraScrollLockFlag {
public:
    using Scope = CountedScope<CameraScrollLockFlag>;

    void Set() { _semaphore.Set(); }
    void Unset() { _semaphore.Unset(); }
    [[nodiscard]] Scope Lock() {
        Set();
        return Scope::Adopt(*this);
    }
    bool IsLocked() const { return static_cast<bool>(_semaphore); }
    int Count() const { return _semaphore.Count(); }

private:
    Core::Semaphore _semaphore;
};

}  // namespace Framework
