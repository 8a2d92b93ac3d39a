#pragma once
// Holds an ISemaphore for a stretch of code: sets it when made, unsets it once when
// disposed or destroyed. Move-only, so one scope clears exactly once.
#include <utility>

#include "Core/ISemaphore.h"

namespace Core {

class SemaphoreScope {
public:
    explicit SemaphoreScope(ISemaphore& semaphore) : _semaphore(&semaphore) { _semaphore->Set(); }
    SemaphoreScope(SemaphoreScope&& other) noexcept : _semaphore(std::exchange(other._semaphore, nullptr)) {}
    SemaphoreScope& operator=(SemaphoreScope&& other) noexcept {
        if (this != &other) {
            Dispose();
            _semaphore = std::exchange(other._semaphore, nullptr);
        }
        return *this;
    }
    SemaphoreScope(const SemaphoreScope&) = delete;
    SemaphoreScope& operator=(const SemaphoreScope&) = delete;
    ~SemaphoreScope() { Dispose(); }

    void Dispose() {
        if (_semaphore) std::exchange(_semaphore, nullptr)->Unset();
    }

private:
    ISemaphore* _semaphore;  // not owned; the lock outlives its scopes
};

class SemaphoreUtils {
public:
    [[nodiscard]] static SemaphoreScope Lock(ISemaphore& semaphore) { return SemaphoreScope(semaphore); }
};

}  // namespace Core
