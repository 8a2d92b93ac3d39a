#pragma once
// While held, the router of world taps drops every tap.
#include "Framework/CountedScope.h"

namespace Framework {

class GlobalTapGestureLock : public CountedLock<GlobalTapGestureLock> {};

}  // namespace Framework
