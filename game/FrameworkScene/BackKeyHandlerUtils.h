#pragma once
// Pushing callbacks onto a back-key handler, finding the nearest handler or submit
// handler above an object, and the small components that press the back key or submit.
#include <functional>
#include <memory>

#include "FrameworkScene/IBackKeyDelegate.h"
#include "engine/Scene/Component.h"
#include "engine/UI/EventSystem.h"

namespace Engine {
class Button;
}

namespace Framework {

class BackKeyHandlerUtils {
public:
    // Key and callback are the delegate.
    static void Push(IBackKeyHandler& handler, IBackKeyDelegate* backKeyDelegate, int priority);
    static void Push(IBackKeyHandler& handler, BackKeyKey key, int priority, std::function<void(BackKeyKey)> action);
    static void Push(IBackKeyHandler& handler, BackKeyKey key, int priority, std::function<void()> action);
    // Swallows the key at that point of the chain.
    static void PushDoNothing(IBackKeyHandler& handler, BackKeyKey key, int priority);
    static void PushOptional(IBackKeyHandler& handler, BackKeyKey key, int priority, std::function<bool()> predicate);
    static void PushOptional(IBackKeyHandler& handler, BackKeyKey key, int priority,
                             std::function<bool(BackKeyKey)> predicate);
    static void PushOptional(IBackKeyHandler& handler, IBackKeyDelegate* backKeyDelegate, int priority) {
        Push(handler, backKeyDelegate, priority);
    }
    // On the object or its nearest ancestor (inactive ones included), or null.
    static IBackKeyHandler* GetNearestBackKeyHandler(const Engine::GameObject* sceneObject);
};

// A screen that advances on a submit (from a button or from the back key).
class ISubmitHandler {
public:
    virtual ~ISubmitHandler() = default;
    virtual void Submit(Engine::GameObject* sender) = 0;
};

class SubmitHandlerUtils {
public:
    static ISubmitHandler* GetNearestSubmitHandler(const Engine::GameObject* sceneObject);
};

// Presses the back key of the nearest handler at or above it when clicked.
class BackKeyButton : public Engine::Component, public Engine::IPointerClickHandler {
public:
    void OnPointerClick(Engine::PointerEventData& e) override;
};

// Submits to the nearest submit handler at or above it when clicked.
class SubmitButton : public Engine::Component, public Engine::IPointerClickHandler {
public:
    void OnPointerClick(Engine::PointerEventData& e) override;
};

// While enabled, stands in the nearest back-key handler's chain at _priority and turns
// the back key into a submit, unless its button is not interactable or hidden.
class SubmitOnBackKey : public Engine::Component, public IBackKeyDelegate {
public:
    int _priority = 0;
    Engine::Button* _interactableProvider = nullptr;

    bool Invoke() override;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    IBackKeyHandler* _backKeyHandler = nullptr;
    std::shared_ptr<Engine::Detail::LifeState> _handlerLife;
    std::shared_ptr<Engine::Detail::LifeState> _providerLife;
};

}  // namespace Framework
