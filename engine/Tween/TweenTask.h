#pragma once
// Awaiting tweens with the task library.
#include "engine/Tasks/Task.h"
#include "engine/Tween/Tween.h"

namespace Engine {

// A task that completes when the tween completes or is killed (also when it is
// killed because its target was destroyed). It is already complete for an empty
// handle, a killed tween, or one kept complete (SetAutoKill(false)). It never
// fails; a tween that stays paused keeps it pending. Awaiters resume inside the
// frame step that ends the tween, after OnComplete and OnKill.
Task<void> AwaitCompletion(const Tween& tween);

}  // namespace Engine
