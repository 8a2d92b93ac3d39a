/*
 * Keeps the lock as one flag in the current runtime's state, which a scope object clears on its
 * way out.
 */
#include "Ads/AdAutoLoadLock.h"

#include "Core/DebugLogger.h"
#include "engine/Core/Runtime.h"

namespace Ads {

namespace {
struct AdAutoLoadLockState {
    bool Locked = false;
};
AdAutoLoadLockState& S() { return Engine::Runtime::Current().Get<AdAutoLoadLockState>(); }
const Core::DebugLogger Logger("AdAutoLoadLock");
}  // namespace

void AdAutoLoadLockScope::Dispose() {
    // The exchange gives up the hold first, so a second Dispose, or the destructor of a moved-from
    // scope, does nothing.
    if (!std::exchange(_held, false)) return;
    // Without a state there is nothing to unlock.
    if (Engine::Runtime::FindCurrent<AdAutoLoadLockState>()) AdAutoLoadLock::Unlock();
}

void AdAutoLoadLock::Lock() {
    auto& s = S();
    if (s.Locked) Logger.Error("이미 락 되어있는 상태입니다.");
    s.Locked = true;
}

void AdAutoLoadLock::Unlock() {
    auto& s = S();
    if (!s.Locked) Logger.Error("이미 언락 되어있는 상태입니다.");
    s.Locked = false;
}

bool AdAutoLoadLock::IsLocked() { return S().Locked; }

AdAutoLoadLockScope AdAutoLoadLock::Scope() {
    Lock();
    return AdAutoLoadLockScope();
}

}  // namespace Ads
