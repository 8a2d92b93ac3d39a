#pragma once
// The counted lock of the back key: while it is held the back-key input manager does
// not deliver the key, and handlers pressed directly (a touch blocker, a back-key
// button) swallow it. One project-wide instance, shared with the input lock.
#include "Framework/CountedScope.h"

namespace Framework {

class BackKeyLock : public CountedLock<BackKeyLock> {};

}  // namespace Framework
