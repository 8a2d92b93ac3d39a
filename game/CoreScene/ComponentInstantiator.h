#pragma once
// Adds a component that stays disabled until its set-up ends:
//
//   T* c = instantiator.Begin<T>(object);   // T's Awake calls AfterAwake(this)
//   ... fill c ...
//   instantiator.End();                      // enables it
//
// The component's disable handler can ask BeforeOnDisable whether the disabling comes
// from the instantiator.
#include "engine/Scene/GameObject.h"
#include "engine/Scene/Ref.h"

namespace Core {

struct ComponentInstantiator {
    template <class T>
    T* Begin(Engine::GameObject& object) {
        _isInstantiating = true;
        T* component = object.template AddComponent<T>();
        _target = component;
        return component;
    }
    // For the component's awake handler: remembers it and disables it while setting up.
    void AfterAwake(Engine::Component* component) {
        _target = component;
        if (_isInstantiating && component) component->SetEnabled(false);
    }
    // For the component's disable handler.
    bool BeforeOnDisable(const Engine::Component*) const { return _isInstantiating; }
    void End() {
        _isInstantiating = false;
        if (auto* c = _target.get()) c->SetEnabled(true);
        _target.reset();
    }
    explicit operator bool() const { return _isInstantiating; }

private:
    bool _isInstantiating = false;
    Engine::Ref<Engine::Component> _target;
};

}  // namespace Core
