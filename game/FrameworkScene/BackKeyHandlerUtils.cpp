/*
 * Wraps delegates, actions and predicates as callbacks for a handler's chain, and finds handlers
 * by searching upwards from an object. The click components search at each click. SubmitOnBackKey
 * instead keeps the back-key handler found on enable, so that disabling erases its entry from that
 * same one, and looks for the submit handler only when the key arrives.
 */
#include "FrameworkScene/BackKeyHandlerUtils.h"

#include "Core/DebugLogger.h"
#include "engine/Scene/GameObject.h"
#include "engine/UI/Selectable.h"

namespace Framework {

namespace {
const Core::DebugLogger g_logger("BackKeyHandlerUtils");
// One shared action, built on first use. It is a callable that does nothing, since calling an
// empty std::function would throw.
const std::function<void()>& DoNothing() {
    static const std::function<void()> action = [] {};
    return action;
}
}  // namespace

// The delegate's pointer doubles as the key, so passing the same pointer to Erase finds the entry
// again.
void BackKeyHandlerUtils::Push(IBackKeyHandler& handler, IBackKeyDelegate* backKeyDelegate, int priority) {
    handler.Internal_Push(backKeyDelegate, priority, BackKeyCallback(backKeyDelegate));
}
void BackKeyHandlerUtils::Push(IBackKeyHandler& handler, BackKeyKey key, int priority,
                               std::function<void(BackKeyKey)> action) {
    handler.Internal_Push(key, priority, BackKeyCallback(std::move(action)));
}
void BackKeyHandlerUtils::Push(IBackKeyHandler& handler, BackKeyKey key, int priority, std::function<void()> action) {
    handler.Internal_Push(key, priority, BackKeyCallback(std::move(action)));
}
void BackKeyHandlerUtils::PushDoNothing(IBackKeyHandler& handler, BackKeyKey key, int priority) {
    handler.Internal_Push(key, priority, BackKeyCallback(DoNothing()));
}
void BackKeyHandlerUtils::PushOptional(IBackKeyHandler& handler, BackKeyKey key, int priority,
                                       std::function<bool()> predicate) {
    handler.Internal_Push(key, priority, BackKeyCallback(std::move(predicate)));
}
void BackKeyHandlerUtils::PushOptional(IBackKeyHandler& handler, BackKeyKey key, int priority,
                                       std::function<bool(BackKeyKey)> predicate) {
    handler.Internal_Push(key, priority, BackKeyCallback(std::move(predicate)));
}

IBackKeyHandler* BackKeyHandlerUtils::GetNearestBackKeyHandler(const Engine::GameObject* sceneObject) {
    return sceneObject ? sceneObject->GetComponentInParent<IBackKeyHandler>(true) : nullptr;
}

ISubmitHandler* SubmitHandlerUtils::GetNearestSubmitHandler(const Engine::GameObject* sceneObject) {
    return sceneObject ? sceneObject->GetComponentInParent<ISubmitHandler>(true) : nullptr;
}

void BackKeyButton::OnPointerClick(Engine::PointerEventData&) {
    // The click goes straight to this handler and not through the input manager, so no other
    // receiver is offered it and the answer can be dropped.
    if (IBackKeyHandler* handler = BackKeyHandlerUtils::GetNearestBackKeyHandler(gameObject())) {
        (void)handler->Invoke();
    } else {
        g_logger.Error("백키 핸들러를 찾을 수 없습니다.", this);
    }
}

void SubmitButton::OnPointerClick(Engine::PointerEventData&) {
    if (ISubmitHandler* handler = SubmitHandlerUtils::GetNearestSubmitHandler(gameObject())) {
        handler->Submit(gameObject());
    } else {
        g_logger.Error("서브밋 핸들러를 찾을 수 없습니다.", this);
    }
}

void SubmitOnBackKey::OnEnable() {
    _backKeyHandler = BackKeyHandlerUtils::GetNearestBackKeyHandler(gameObject());
    if (!_backKeyHandler) {
        g_logger.Error("백키 핸들러를 찾을 수 없습니다.", this);
        return;
    }
    // A handler that is a component supplies a token that can still be read after the component is
    // gone. For a plain object the cast gives null and no token is kept, so such a handler must
    // outlive this component's enabled time.
    if (auto* c = dynamic_cast<Engine::Component*>(_backKeyHandler)) _handlerLife = c->LifeToken();
    if (_interactableProvider) _providerLife = _interactableProvider->LifeToken();
    BackKeyHandlerUtils::Push(*_backKeyHandler, this, _priority);
}

void SubmitOnBackKey::OnDisable() {
    // The token is tested before the pointer is used, because the handler may be destroyed first.
    if (_backKeyHandler && (!_handlerLife || !_handlerLife->destroyed)) _backKeyHandler->Erase(this);
    _backKeyHandler = nullptr;
    _handlerLife.reset();
}

bool SubmitOnBackKey::Invoke() {
    if (_interactableProvider) {
        // Tested before the button itself is touched. Answering false here, or for an unusable
        // button below, leaves the key to later entries in the chain.
        if (_providerLife && _providerLife->destroyed) return false;
        if (!_interactableProvider->IsInteractable() || !_interactableProvider->gameObject()->activeInHierarchy())
            return false;
    }
    ISubmitHandler* handler = SubmitHandlerUtils::GetNearestSubmitHandler(gameObject());
    if (!handler) {
        g_logger.Error("서브밋 핸들러를 찾을 수 없습니다.", this);
        return false;
    }
    handler->Submit(gameObject());
    // Submit may lead to this component being disabled, which erases its entry from the chain
    // being walked. Answering true ends that walk at once.
    return true;
}

}  // namespace Framework
