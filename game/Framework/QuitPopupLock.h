#pragma once
// While held, the back key that reaches the bottom of the back-key order is swallowed
// instead of opening the quit prompt (full-screen scripted sequences hold it).
#include "Framework/CountedScope.h"

namespace Framework {

class QuitPopupLock : public CountedLock<QuitPopupLock> {};

}  // namespace Framework
