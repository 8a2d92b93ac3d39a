#pragma once
// Marks that a sequence which must not be interrupted is running (a story, a mission
// step, a long take, the resolution of a save conflict), so that other flows can wait
// for its end. A plain counter without owners.
#include <cstdint>

#include "Framework/CountedScope.h"
#include "engine/Tasks/Task.h"

namespace Framework {

class InterruptionLock {
public:
    using Scope = CountedScope<InterruptionLock>;

    void Set() { ++_count; }
    void Unset() { --_count; }
    [[nodiscard]] Scope Lock() {
        Set();
        return Scope::Adopt(*this);
    }
    explicit operator bool() const { return _count != 0; }
    std::int32_t Count() const { return _count; }

    // Completes when the count is zero: at once when it already is, otherwise at the
    // first per-frame check (Tasks phase) that finds it zero.
    Engine::Task<void> WaitAsync() const;

private:
    std::int32_t _count = 0;
};

using InterruptionLockScope = InterruptionLock::Scope;

}  // namespace Framework
