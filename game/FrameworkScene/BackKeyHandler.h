#pragma once
// Handlers of the back key that keep a chain of their own callbacks.
//
// BackKeyHandler        a plain object (the story player registers it itself); while its
//                       lock is held it swallows the key without asking its chain.
// BackKeyHandlerProxy   a component connected by code (every popup container has one).
// BackKeyHandlerBehaviour a component that joins the input manager of its _system at its
//                       designer priority while it is enabled.
// The components answer false while disabled or not connected, true (swallowed) while
// the back-key lock is held, and their chain's answer otherwise.
#include <memory>

#include "Core/DebugLogger.h"
#include "FrameworkScene/BackKeyCallbackChain.h"
#include "Framework/BackKeyLock.h"
#include "engine/Scene/Component.h"

namespace Framework {

class BackKeyInputManager;
class SystemContainer;

class BackKeyHandler : public IBackKeyHandler {
public:
    explicit BackKeyHandler(BackKeyLock& lock) : _lock(&lock) {}

    int IndexOf(BackKeyKey key) const override { return _callbackChain.IndexOf(key); }
    void Internal_Push(BackKeyKey key, int priority, BackKeyCallback callback) override {
        _callbackChain.Push(key, priority, std::move(callback));
    }
    void Erase(BackKeyKey key) override { _callbackChain.Erase(key); }
    bool Invoke() override;

private:
    BackKeyLock* _lock;
    BackKeyCallbackChain _callbackChain{4};
};

class BackKeyHandlerProxy : public Engine::Component, public IBackKeyHandler {
public:
    int IndexOf(BackKeyKey key) const override { return _callbackChain.IndexOf(key); }
    void Internal_Push(BackKeyKey key, int priority, BackKeyCallback callback) override {
        _callbackChain.Push(key, priority, std::move(callback));
    }
    void Erase(BackKeyKey key) override { _callbackChain.Erase(key); }
    bool Invoke() override;

    void Connect(BackKeyInputManager& manager, int priority);
    void Disconnect();
    bool IsConnected() const { return _backKeyInputManager != nullptr; }
    int Priority() const { return _priority; }

protected:
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    BackKeyCallbackChain _callbackChain{4};
    BackKeyInputManager* _backKeyInputManager = nullptr;
    int _priority = 0;
    bool _enabled = false;
};

class BackKeyHandlerBehaviour : public Engine::Component, public IBackKeyHandler {
public:
    int _priority = 0;
    std::shared_ptr<SystemContainer> _system;

    int IndexOf(BackKeyKey key) const override { return _callbackChain.IndexOf(key); }
    void Internal_Push(BackKeyKey key, int priority, BackKeyCallback callback) override {
        _callbackChain.Push(key, priority, std::move(callback));
    }
    void Erase(BackKeyKey key) override { _callbackChain.Erase(key); }
    bool Invoke() override;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    BackKeyCallbackChain _callbackChain{4};
    BackKeyInputManager* _backKeyInputManager = nullptr;
    bool _enabled = false;
};

// Holds the back-key lock of its _system while enabled.
class BackKeyLockBehaviour : public Engine::Component {
public:
    std::shared_ptr<SystemContainer> _system;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    BackKeyLock::Scope _scope;
};

}  // namespace Framework
