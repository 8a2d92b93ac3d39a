#pragma once
// Blocks touches and the back key together: each hold is one hold of the global touch
// lock and one of the shared back-key lock. It has no count of its own.
//
// It keeps the back-key lock alive with it, so that a hold kept by a detached task
// (which also keeps this lock) can be given back whenever the task goes, even after
// the containers that made both locks are gone (the runtime ending mid-task).
#include <memory>
#include <utility>

#include "Framework/BackKeyLock.h"
#include "Framework/CountedScope.h"

namespace Framework {

class InputLock {
public:
    using LockScope = CountedScope<InputLock>;

    explicit InputLock(std::shared_ptr<BackKeyLock> backKeyLock) : _backKeyLock(std::move(backKeyLock)) {}

    void Set();
    void Unset();
    [[nodiscard]] LockScope Lock() {
        Set();
        return LockScope::Adopt(*this);
    }
    BackKeyLock& GetBackKeyLock() const { return *_backKeyLock; }

private:
    std::shared_ptr<BackKeyLock> _backKeyLock;  // project-wide, shared with the back-key manager
};

}  // namespace Framework
