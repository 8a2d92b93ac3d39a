#pragma once
// Holds achievement toasts back while a scripted moment must not be interrupted: a
// counter (no floor at zero) raised by each holder. Lock gives a move-only scope that
// releases its hold once, when disposed or destroyed.
#include <memory>
#include <utility>

#include "engine/Scene/Component.h"
#include "engine/Tasks/Task.h"

namespace GameFeature::Achievement {

class AchievementToastLock;

class AchievementToastLockScope {
public:
    AchievementToastLockScope() = default;
    explicit AchievementToastLockScope(AchievementToastLock& lock) : _lock(&lock) {}
    AchievementToastLockScope(AchievementToastLockScope&& other) noexcept : _lock(std::exchange(other._lock, nullptr)) {}
    AchievementToastLockScope& operator=(AchievementToastLockScope&& other) noexcept {
        if (this != &other) {
            Dispose();
            _lock = std::exchange(other._lock, nullptr);
        }
        return *this;
    }
    AchievementToastLockScope(const AchievementToastLockScope&) = delete;
    AchievementToastLockScope& operator=(const AchievementToastLockScope&) = delete;
    ~AchievementToastLockScope() { Dispose(); }
    void Dispose();

private:
    AchievementToastLock* _lock = nullptr;  // not owned; the lock outlives its holders
};

class AchievementToastLock {
public:
    AchievementToastLock() = default;
    AchievementToastLock(const AchievementToastLock&) = delete;
    AchievementToastLock& operator=(const AchievementToastLock&) = delete;

    void Set() { ++_count; }
    void Unset() { --_count; }
    [[nodiscard]] AchievementToastLockScope Lock() {
        Set();
        return AchievementToastLockScope(*this);
    }
    int Count() const { return _count; }
    explicit operator bool() const { return _count != 0; }
    // Completes when the count is 0, looking once per frame.
    Engine::Task<void> WaitAsync();

private:
    int _count = 0;
};

inline void AchievementToastLockScope::Dispose() {
    if (_lock) std::exchange(_lock, nullptr)->Unset();
}

// Holds the toast lock while it is enabled.
class AchievementNotificationLockBehaviour final : public Engine::Component {
public:
    static constexpr const char* TypeName = "AchievementNotificationLockBehaviour";
    std::shared_ptr<AchievementToastLock> _lock;

protected:
    void OnEnable() override { if (_lock) _scope = _lock->Lock(); }
    void OnDisable() override { _scope.Dispose(); }

private:
    AchievementToastLockScope _scope;
};

}  // namespace GameFeature::Achievement
