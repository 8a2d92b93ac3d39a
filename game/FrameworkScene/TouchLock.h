#pragma once
// The global touch lock: while held, a full-screen touch layer in front of every other
// layer takes every touch, so nothing behind it is touched. Counted without owners;
// the layer is switched on when the count leaves zero and off when it returns to zero.
// The lock belongs to the current Engine::Runtime.
#include "Core/Semaphore.h"
#include "Framework/CountedScope.h"
#include "engine/Scene/GameObject.h"

namespace Framework {

class TouchLock {
public:
    using Scope = CountedScope<TouchLock>;

    static void Set();
    static void Unset();
    [[nodiscard]] static Scope Lock();
    // Set now and Unset on the next frame: nothing is touched in the frame in which a
    // popup opens or an activity starts.
    static void SingleFrameLock();
    static bool IsLocked();
    static int Count();
    // The blocking layer's object (made on the first hold), or null.
    static Engine::GameObject* TouchBlockLayer();
};

}  // namespace Framework
