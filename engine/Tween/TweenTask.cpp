/*
 * Turns a tween's end into a task: the finish waiter's copy of the completion source completes the
 * task handed to the caller.
 */
#include "engine/Tween/TweenTask.h"

#include "engine/Tasks/TaskCompletionSource.h"

namespace Engine {

Task<void> AwaitCompletion(const Tween& tween) {
    TaskCompletionSource<void> source;
    if (!tween.CorePtr()) {
        source.TrySetResult();
        return source.Task();
    }
    tween.CorePtr()->AddFinishWaiter([source]() mutable { source.TrySetResult(); });
    return source.Task();
}

}  // namespace Engine
