/*
 * Scene actions that each do one thing on Execute: destroy an object, send a bus message, show a
 * pointer guide, close the nearest popup or trigger the nearest back-key handler. They finish
 * within the call except the pointer guide, which runs on as a task and may wait several frames,
 * holding the input lock meanwhile.
 */
#include "FrameworkScene/ActionBehaviour.h"

#include <any>
#include <optional>

#include "FrameworkScene/BackKeyHandlerUtils.h"
#include "FrameworkScene/GameObjectRegistry.h"
#include "FrameworkScene/IBackKeyDelegate.h"
#include "FrameworkScene/InputLock.h"
#include "Framework/MessageBus.h"
#include "FrameworkScene/PopupExits.h"
#include "FrameworkScene/SystemContainer.h"
#include "engine/Scene/GameObject.h"
#include "engine/Tasks/Tasks.h"

namespace Framework {

// --- destroy

void ActionBehaviour_Destroy::SetTarget(Engine::GameObject* target) {
    _target = target;
    // Set for null as well: after SetTarget(nullptr), Awake keeps the null and Execute logs an
    // error instead of destroying its own object.
    _targetSet = true;
}

void ActionBehaviour_Destroy::Awake() {
    // A new action destroys its own object unless a target was set.
    if (!_targetSet) _target = gameObject();
}

void ActionBehaviour_Destroy::Execute() {
    Engine::GameObject* target = _target.get();
    if (!target) {
        _logger.Error("Target is null.", this);
        return;
    }
    Engine::Destroy(target);
}

// --- message send

void ActionBehaviour_MessageSend::Execute() {
    if (!_system || !_system->MessageBus) {
        _logger.Error("메시지 버스가 없습니다: " + _topic, this);
        return;
    }
    // The any holds a copy of the arguments, so the member is still there for the next Execute.
    _system->MessageBus->Send(_topic, std::any(_args));
}

// --- pointer guide

void ActionBehaviour_PointerGuide::Execute() {
    Engine::Ref<ActionBehaviour_PointerGuide> self(this);
    // Self is a parameter, not a capture: parameters are copied into the coroutine frame, while
    // captures would die with this temporary lambda at the first suspension.
    [](Engine::Ref<ActionBehaviour_PointerGuide> self) -> Engine::Task<void> {
        // The local pointer keeps the framework alive across the waits, even if this component is
        // destroyed.
        std::shared_ptr<SystemContainer> system = self->_system;
        if (!system || !system->PointerGuideFactory || !system->InputLock)
            throw Core::InvalidOperationException("The pointer guide action has no framework to show a guide with.");
        system->PointerGuideFactory->Prewarm();
        // Releases input on every way out, including early returns and exceptions. It stays empty
        // when there is neither a delay nor a wait for the target.
        std::optional<InputLock::LockScope> inputHold;
        if (self->_delay != 0) {
            inputHold.emplace(system->InputLock->Lock());
            co_await Engine::Delay(self->_delay, Engine::DelayType::Scaled);
            if (!self) co_return;
        }
        Engine::Vector2 position;
        if (self->_useExplicitTransform) {
            Engine::Transform* target = self->_targetTransform.get();
            if (!target) throw Core::InvalidOperationException("The pointer guide's target transform is missing.");
            const Engine::Vector3 p = target->position();
            position = {p.x, p.y};
        } else {
            Engine::GameObject* found = nullptr;
            // Tries again each frame until the id resolves or this component is destroyed. Input
            // is locked at the first miss, unless the delay above already holds it.
            while (!self->_gameObjectRegistry || !self->_gameObjectRegistry->TryResolve(self->_targetGameObjectId, found)) {
                if (!inputHold) inputHold.emplace(system->InputLock->Lock());
                co_await Engine::NextFrame();
                if (!self) co_return;
            }
            const Engine::Vector3 p = found->transform()->position();
            position = {p.x, p.y};
        }
        system->PointerGuideFactory->Create(position, self->_pointerGuideLayerCreateOption, [self] {
            // The callback may run after this component is gone, so the reference is tested again.
            if (self) self->_callback.Invoke();
        });
        // The guide itself may still wait for the interruption lock; input is given back now.
    }(self).Forget();
}

// --- popup exit and back key

void ActionBehaviour_PopupExit::Execute() { PopupExitUtils::ExitNearestPopup(gameObject()); }

void ActionBehaviour_BackKey::Execute() {
    if (IBackKeyHandler* handler = BackKeyHandlerUtils::GetNearestBackKeyHandler(gameObject())) {
        (void)handler->Invoke();
    } else {
        _logger.Error("백키 핸들러를 찾을 수 없습니다.", this);
    }
}

}  // namespace Framework
