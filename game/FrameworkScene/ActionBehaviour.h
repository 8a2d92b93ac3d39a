#pragma once
// Designer actions: components that do one thing when invoked from a designer event (a
// button, a trigger, a timeline).
#include <memory>
#include <string>

#include "Core/DebugLogger.h"
#include "FrameworkScene/PointerGuideFactory.h"
#include "engine/Core/Math.h"
#include "engine/Scene/Component.h"
#include "engine/Scene/Ref.h"
#include "engine/UI/UIEvent.h"

namespace Engine {
class GameObject;
class Transform;
}  // namespace Engine

namespace Framework {

class GameObjectRegistry;
class SystemContainer;

class ActionBehaviour : public Engine::Component {
public:
    virtual void Execute() = 0;
};

// Destroys its target (its own object unless another is set).
class ActionBehaviour_Destroy : public ActionBehaviour {
public:
    static inline const Core::DebugLogger _logger{"ActionBehaviour_Destroy"};
    void SetTarget(Engine::GameObject* target);
    Engine::GameObject* Target() const { return _target.get(); }
    void Execute() override;

protected:
    void Awake() override;

private:
    Engine::Ref<Engine::GameObject> _target;
    bool _targetSet = false;
};

// Sends its topic with its text argument on the message bus.
class ActionBehaviour_MessageSend : public ActionBehaviour {
public:
    static inline const Core::DebugLogger _logger{"ActionBehaviour_MessageSend"};
    std::string _topic;
    std::string _args;
    std::shared_ptr<SystemContainer> _system;
    void Execute() override;
};

// Shows a pointer guide over a target, after an optional delay, and raises _callback
// when the guide is tapped. While it waits (the delay, or a registry id not registered
// yet) it holds the input lock, through a scope that is given back on every path: the
// guide shown, a failure, or the component destroyed while waiting (which also ends the
// wait).
class ActionBehaviour_PointerGuide : public ActionBehaviour {
public:
    bool _useExplicitTransform = true;
    Engine::Ref<Engine::Transform> _targetTransform;
    std::string _targetGameObjectId;
    float _delay = 0;
    PointerGuideLayerCreateOption _pointerGuideLayerCreateOption;
    Engine::UIEvent<> _callback;
    std::shared_ptr<SystemContainer> _system;
    std::shared_ptr<GameObjectRegistry> _gameObjectRegistry;

    void Execute() override;
};

// Closes the popup that contains it, through the nearest popup exit at or above it.
class ActionBehaviour_PopupExit : public ActionBehaviour {
public:
    void Execute() override;
};

// Presses the back key of the nearest back-key handler at or above it; the handler's
// answer is ignored.
class ActionBehaviour_BackKey : public ActionBehaviour {
public:
    static inline const Core::DebugLogger _logger{"ActionBehaviour_BackKey"};
    void Execute() override;
};

}  // namespace Framework
