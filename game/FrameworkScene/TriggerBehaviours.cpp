/*
 * Turns enabling, clicks and bus messages into callbacks. The two delayed triggers start a
 * detached task that holds a Ref to the component and checks it after the wait. The two message
 * triggers subscribe in Start and unsubscribe in OnDestroy.
 */
#include "FrameworkScene/TriggerBehaviours.h"

#include "Framework/MessageBus.h"
#include "FrameworkScene/SystemContainer.h"
#include "engine/Scene/Ref.h"
#include "engine/Tasks/Tasks.h"

namespace Framework {

void TriggerBehaviour_OnEnableYield::OnEnable() {
    Engine::Ref<TriggerBehaviour_OnEnableYield> self(this);
    // Self and token are parameters, not captures, because the lambda object dies at the end of
    // this statement while the coroutine frame keeps its parameters.
    [](Engine::Ref<TriggerBehaviour_OnEnableYield> self, int token) -> Engine::Task<void> {
        co_await Engine::NextFrame();
        // OnDisable increments the token, so disabling and re-enabling within the frame leaves the
        // first wait with a stale number and only the second invokes.
        if (self && self->_token == token) self->_callback.Invoke();
    }(self, _token).Forget();
}

void TriggerBehaviour_CoroutineDelay::OnEnable() {
    Engine::Ref<TriggerBehaviour_CoroutineDelay> self(this);
    [](Engine::Ref<TriggerBehaviour_CoroutineDelay> self, float delay) -> Engine::Task<void> {
        co_await Engine::Delay(delay, Engine::DelayType::Scaled);
        if (self) self->_callback.Invoke();
    }(self, _delay).Forget();
}

void TriggerBehaviour_OnPointerClick::OnPointerClick(Engine::PointerEventData&) {
    if (Callback) Callback(gameObject());
}

void TriggerBehaviour_MessageTopic::Start() {
    if (!_system || !_system->MessageBus) return;
    // Holding the bus itself lets OnDestroy unsubscribe from the same one even if the container's
    // bus has been replaced.
    _subscribedTo = _system->MessageBus;
    _subscribedTo->SubscribeTopic(this, _topic, [this](const std::any&) { _callback.Invoke(); });
}

void TriggerBehaviour_MessageTopic::OnDestroy() {
    if (_subscribedTo) _subscribedTo->UnsubscribeTopic(this, _topic);
    _subscribedTo.reset();
}

void TriggerBehaviour_MessageFeed::Start() {
    if (!_system || !_system->MessageBus) return;
    _subscribedTo = _system->MessageBus;
    _subscribedTo->SubscribeFeed(
        this, [this](const std::string& topic, const std::any& argument) { _callback.Invoke(topic, argument); });
}

void TriggerBehaviour_MessageFeed::OnDestroy() {
    if (_subscribedTo) _subscribedTo->UnsubscribeFeed(this);
    _subscribedTo.reset();
}

}  // namespace Framework
