#pragma once
// Scene components that hold a framework lock for as long as they are enabled.
#include <memory>

#include "Framework/GlobalTapGestureLock.h"
#include "Framework/InterruptionLock.h"
#include "engine/DI/Installer.h"
#include "engine/Scene/Component.h"

namespace Framework {

class SystemContainer;

class InterruptionLockBehaviour : public Engine::Component {
public:
    std::shared_ptr<SystemContainer> _system;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    InterruptionLock::Scope _scope;
};

class GlobalTapGestureLockBehaviour : public Engine::Component {
public:
    std::shared_ptr<SystemContainer> _system;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    GlobalTapGestureLock::Scope _scope;
};

// Binds BackKeyHandler in its container, so that whoever asks gets a new handler on
// the project-wide back-key lock.
class BackKeyInstaller final : public Engine::Installer {
public:
    void InstallBindings(Engine::DiContainer& container) override;
};

// Carried by scene data; it has no behaviour of its own.
class AppUpdatePopupFlowBehaviour : public Engine::Component {};

}  // namespace Framework
