#pragma once
// Holds one count of a counted lock for a stretch of code: made by the lock's Lock()
// (which takes the hold), it gives the hold back once when disposed or destroyed.
// Move-only, so exactly one scope gives back each hold, on every path out of a flow
// (return, exception, a cancelled or destroyed coroutine).
#include <utility>

#include "Core/Semaphore.h"

namespace Framework {

template <class TLock>
class [[nodiscard]] CountedScope {
public:
    CountedScope() = default;
    // Adopts a hold that the caller has already taken on lock.
    static CountedScope Adopt(TLock& lock) { return CountedScope(&lock); }

    CountedScope(CountedScope&& other) noexcept : _lock(std::exchange(other._lock, nullptr)) {}
    CountedScope& operator=(CountedScope&& other) noexcept {
        if (this != &other) {
            Dispose();
            _lock = std::exchange(other._lock, nullptr);
        }
        return *this;
    }
    CountedScope(const CountedScope&) = delete;
    CountedScope& operator=(const CountedScope&) = delete;
    ~CountedScope() { Dispose(); }

    bool IsHeld() const { return _lock != nullptr; }
    void Dispose() {
        if (_lock) std::exchange(_lock, nullptr)->Unset();
    }

private:
    explicit CountedScope(TLock* lock) : _lock(lock) {}
    TLock* _lock = nullptr;  // not owned: every lock outlives its scopes
};

// A counted lock on a semaphore: on while any hold is taken. Each lock type derives
// from it under its own name (TDerived), so that locks of different meaning stay
// different types for binding and their scopes cannot be mixed up.
template <class TDerived>
class CountedLock {
public:
    using Scope = CountedScope<TDerived>;

    bool Set() { return _semaphore.Set(); }
    bool Unset() { return _semaphore.Unset(); }
    [[nodiscard]] Scope Lock() {
        Set();
        return Scope::Adopt(static_cast<TDerived&>(*this));
    }
    bool IsLocked() const { return static_cast<bool>(_semaphore); }
    explicit operator bool() const { return IsLocked(); }
    int Count() const { return _semaphore.Count(); }

private:
    Core::Semaphore _semaphore;
};

}  // namespace Framework
