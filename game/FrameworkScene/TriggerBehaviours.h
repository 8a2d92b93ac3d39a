#pragma once
// Triggers: components that raise a designer event at one moment of their object's
// life, on a click, or on a message of the bus. A trigger whose event has no listener
// does nothing.
#include <any>
#include <functional>
#include <memory>
#include <string>

#include "engine/Scene/Component.h"
#include "engine/UI/EventSystem.h"
#include "engine/UI/UIEvent.h"

namespace Framework {

class MessageBus;
class SystemContainer;

class TriggerBehaviour_Start : public Engine::Component {
public:
    Engine::UIEvent<> Callback;

protected:
    void Start() override { Callback.Invoke(); }
};

class TriggerBehaviour_OnEnable : public Engine::Component {
public:
    Engine::UIEvent<> Callback;

protected:
    void OnEnable() override { Callback.Invoke(); }
};

class TriggerBehaviour_OnDisable : public Engine::Component {
public:
    Engine::UIEvent<> Callback;

protected:
    void OnDisable() override { Callback.Invoke(); }
};

class TriggerBehaviour_OnDestroy : public Engine::Component {
public:
    Engine::UIEvent<> Callback;

protected:
    void OnDestroy() override { Callback.Invoke(); }
};

// One frame after being enabled, unless it was disabled in between.
class TriggerBehaviour_OnEnableYield : public Engine::Component {
public:
    Engine::UIEvent<> _callback;
    int _token = 0;

protected:
    void OnEnable() override;
    void OnDisable() override { ++_token; }
};

// _delay seconds of game time after each enabling (each enabling waits on its own; a
// wait still running when the component is destroyed raises nothing).
class TriggerBehaviour_CoroutineDelay : public Engine::Component {
public:
    Engine::UIEvent<> _callback;
    float _delay = 0;

protected:
    void OnEnable() override;
};

// On a pointer click from the UI, or from the tap router; passes its own object.
class TriggerBehaviour_OnPointerClick : public Engine::Component, public Engine::IPointerClickHandler {
public:
    std::function<void(Engine::GameObject*)> Callback;
    void OnPointerClick(Engine::PointerEventData& e) override;
};

// On every message of one topic of the bus (from its start to its destruction); the
// message's argument is not passed on.
class TriggerBehaviour_MessageTopic : public Engine::Component {
public:
    std::string _topic;
    Engine::UIEvent<> _callback;
    std::shared_ptr<SystemContainer> _system;

protected:
    void Start() override;
    void OnDestroy() override;

private:
    std::shared_ptr<MessageBus> _subscribedTo;  // the bus of the installation it joined
};

// On every message of the bus, with its topic and argument.
class TriggerBehaviour_MessageFeed : public Engine::Component {
public:
    Engine::UIEvent<const std::string&, const std::any&> _callback;
    std::shared_ptr<SystemContainer> _system;

protected:
    void Start() override;
    void OnDestroy() override;

private:
    std::shared_ptr<MessageBus> _subscribedTo;  // the bus of the installation it joined
};

}  // namespace Framework
