#pragma once
// A lock held by keys, and the scope that holds one key on it.
#include <utility>

#include "Core/FlagKey.h"

namespace Core {

class IGroupLock {
public:
    virtual void Set(const FlagKey& key) = 0;
    virtual void Unset(const FlagKey& key) = 0;

protected:
    ~IGroupLock() = default;
};

// Sets the key when made and unsets it once when disposed or destroyed. Move-only.
class GroupLockScope {
public:
    GroupLockScope(IGroupLock& lock, FlagKey key) : _lock(&lock), _key(std::move(key)) { _lock->Set(_key); }
    GroupLockScope(GroupLockScope&& other) noexcept
        : _lock(std::exchange(other._lock, nullptr)), _key(other._key) {}
    GroupLockScope& operator=(GroupLockScope&& other) noexcept {
        if (this != &other) {
            Dispose();
            _lock = std::exchange(other._lock, nullptr);
            _key = other._key;
        }
        return *this;
    }
    GroupLockScope(const GroupLockScope&) = delete;
    GroupLockScope& operator=(const GroupLockScope&) = delete;
    ~GroupLockScope() { Dispose(); }

    void Dispose() {
        if (_lock) std::exchange(_lock, nullptr)->Unset(_key);
    }

private:
    IGroupLock* _lock;  // not owned
    FlagKey _key;
};

class GroupLockUtils {
public:
    [[nodiscard]] static GroupLockScope Lock(IGroupLock& lock, FlagKey key) { return GroupLockScope(lock, std::move(key)); }
};

}  // namespace Core
