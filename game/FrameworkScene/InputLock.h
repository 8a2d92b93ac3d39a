#pragma once
// Blocks touches and the back key together: each hold is one hold of the global touch
// lock and one of the shared back-key lock. It has no count of its own.
#include "Framework/BackKeyLock.h"
#include "Framework/CountedScope.h"

namespace Framework {

class InputLock {
public:
    using LockScope = CountedScope<InputLock>;

    explicit InputLock(BackKeyLock& backKeyLock) : _backKeyLock(&backKeyLock) {}

    void Set();
    void Unset();
    [[nodiscard]] LockScope Lock() {
        Set();
        return LockScope::Adopt(*this);
    }
    BackKeyLock& GetBackKeyLock() const { return *_backKeyLock; }

private:
    BackKeyLock* _backKeyLock;  // project-wide, outlives this lock
};

}  // namespace Framework
