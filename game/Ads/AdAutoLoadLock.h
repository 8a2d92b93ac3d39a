#pragma once
// One bit that holds the load queue back while an advert plays (not a counter).
#include <utility>

namespace Ads {

class AdAutoLoadLock;

// Unlocks once when disposed or destroyed. Move-only.
class [[nodiscard]] AdAutoLoadLockScope {
public:
    AdAutoLoadLockScope(AdAutoLoadLockScope&& other) noexcept : _held(std::exchange(other._held, false)) {}
    AdAutoLoadLockScope& operator=(AdAutoLoadLockScope&&) = delete;
    AdAutoLoadLockScope(const AdAutoLoadLockScope&) = delete;
    AdAutoLoadLockScope& operator=(const AdAutoLoadLockScope&) = delete;
    ~AdAutoLoadLockScope() { Dispose(); }
    void Dispose();

private:
    friend class AdAutoLoadLock;
    AdAutoLoadLockScope() : _held(true) {}
    bool _held;
};

class AdAutoLoadLock {
public:
    // Locking while locked (or unlocking while unlocked) logs an error and changes nothing.
    static void Lock();
    static void Unlock();
    static bool IsLocked();
    [[nodiscard]] static AdAutoLoadLockScope Scope();
};

}  // namespace Ads
