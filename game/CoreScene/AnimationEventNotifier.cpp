#include "CoreScene/AnimationEventNotifier.h"

#include "engine/Tasks/TaskCompletionSource.h"

namespace Core {

void AnimationEventNotifier::Emit(const std::string& name) {
    if (OnEvent.ListenerCount() == 0) return;
    OnEvent.Invoke(this, name);
}

// Deliberately not endless: a wait ends cancelled when its notifier is destroyed.
Engine::Task<void> AnimationEventNotifier::WaitUntilEventAsync(std::string name) {
    // Only the listener holds the source: when the notifier goes, so does the source,
    // and the wait ends cancelled instead of hanging on forever.
    Engine::Task<void> emitted;
    Engine::UIEvent<AnimationEventNotifier*, const std::string&>::ListenerId id;
    {
        Engine::TaskCompletionSource<> source;
        emitted = source.Task();
        std::function<void(AnimationEventNotifier*, const std::string&)> listener =
            [source, name](AnimationEventNotifier*, const std::string& e) mutable {
                if (e == name) source.TrySetResult();
            };
        id = OnEvent.AddListener(std::move(listener));
    }
    co_await emitted;
    // Resumed inside Emit, so the notifier is still alive here.
    OnEvent.RemoveListener(id);
}

void AnimationEventNotifier::OnAnimationEvent(const Engine::AnimationEvent& e) {
    if (e.functionName == "Emit") Emit(e.stringParameter);
}

}  // namespace Core
