/*
 * Takes and gives back the global touch lock and back-key lock in pairs.
 */
#include "FrameworkScene/InputLock.h"

#include "FrameworkScene/TouchLock.h"

namespace Framework {

void InputLock::Set() {
    TouchLock::Set();
    _backKeyLock->Set();
}

void InputLock::Unset() {
    TouchLock::Unset();
    _backKeyLock->Unset();
}

}  // namespace Framework
