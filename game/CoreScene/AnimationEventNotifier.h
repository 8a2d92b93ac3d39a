#pragma once
// Turns animation events into awaitable waits. An animation calls it with the event
// function "Emit" and the event's name as its text parameter.
#include <string>

#include "engine/Animation/AnimationEvent.h"
#include "engine/Scene/Component.h"
#include "engine/Tasks/Task.h"
#include "engine/UI/UIEvent.h"

namespace Core {

class AnimationEventNotifier : public Engine::Component, public Engine::IAnimationEventReceiver {
public:
    // Called with (this notifier, the event name) on every Emit.
    Engine::UIEvent<AnimationEventNotifier*, const std::string&> OnEvent;

    // Raises OnEvent when anything listens; otherwise does nothing.
    void Emit(const std::string& name);

    // Completes inside the first Emit of exactly this name (ordinal, case-sensitive)
    // after the call. No time-out: a name that is never emitted keeps the wait, and its
    // listener, until the notifier goes (the wait then ends cancelled).
    Engine::Task<void> WaitUntilEventAsync(std::string name);

    void OnAnimationEvent(const Engine::AnimationEvent& e) override;
};

}  // namespace Core
