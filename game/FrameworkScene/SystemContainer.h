#pragma once
// The framework's installer object. Installing it makes the framework's shared
// services, binds them in the installing container and also keeps each in a public
// field, through which scene components that are not injected (they hold a reference
// `_system` to this object) reach them at run time. Every installation makes new
// services and overwrites the fields, so readers always see the latest ones.
//
// The four project-wide services (input lock, back-key lock, back-key input manager,
// interruption lock) come from the installing container's bindings; the project-wide
// installer binds them first (ProjectFrameworkInstaller does so for the framework).
#include <memory>

#include "engine/DI/DiContainer.h"
#include "engine/DI/Installer.h"

namespace Engine {
class RectTransform;
}

namespace Framework {

class BackKeyInputManager;
class BackKeyLock;
class GlobalPopupOpener;
class GlobalTapGestureLock;
class GlobalTapGestureMask;
class InputLock;
class InterruptionLock;
class LoadingIndicator;
class MessageBus;
class NotiBadgeEventBus;
class PointerGuideFactory;
class PopupOpener;
class PopupStack;
class QuitPopupLock;
class SharedPopupBgManager;
class TransactionNotifier;

class SystemContainer final : public Engine::Installer, public std::enable_shared_from_this<SystemContainer> {
public:
    std::shared_ptr<Framework::InputLock> InputLock;
    std::shared_ptr<Framework::BackKeyLock> BackKeyLock;
    std::shared_ptr<Framework::BackKeyInputManager> BackKeyInputManager;
    std::shared_ptr<Framework::InterruptionLock> InterruptionLock;
    // Reached only through this field: it is not bound.
    std::shared_ptr<Framework::GlobalTapGestureLock> GlobalTapGestureLock;
    std::shared_ptr<Framework::GlobalTapGestureMask> GlobalTapGestureMask;
    std::shared_ptr<Framework::QuitPopupLock> QuitPopupLock;
    std::shared_ptr<Framework::TransactionNotifier> TransactionNotifier;
    std::shared_ptr<Framework::MessageBus> MessageBus;
    std::shared_ptr<Framework::NotiBadgeEventBus> NotiBadgeEventBus;
    std::shared_ptr<Framework::PopupStack> PopupStack;
    std::shared_ptr<Framework::PopupOpener> PopupOpener;
    std::shared_ptr<Framework::GlobalPopupOpener> GlobalPopupOpener;
    std::shared_ptr<Framework::SharedPopupBgManager> SharedPopupBgManager;
    // Set on the object before installation (the loading indicator is an installer of
    // its own, installed right after the framework's bindings); made here when none is
    // set.
    std::shared_ptr<Framework::LoadingIndicator> _loadingIndicator;
    std::shared_ptr<Framework::PointerGuideFactory> PointerGuideFactory;

    // The popup root to use; when null, the registered popup canvas (CanvasRegistry).
    Engine::RectTransform* PopupRootOverride = nullptr;

    Engine::DiContainer* Container() const { return _container.lock().get(); }

    // Binds, in this order: this object, the tap-gesture mask, the quit-popup lock, the
    // transaction notifier, the message bus, the badge event bus, the popup stack, the
    // popup opener, the global popup opener, the shared popup background and the
    // pointer-guide factory (also as its interfaces); the tap-gesture lock is made and
    // kept in its field only. Then the loading indicator installs itself.
    void InstallBindings(Engine::DiContainer& container) override;

private:
    std::weak_ptr<Engine::DiContainer> _container;
};

// Binds the project-wide locks and the back-key input manager (ticked every frame)
// in the project container.
class ProjectFrameworkInstaller final : public Engine::Installer {
public:
    void InstallBindings(Engine::DiContainer& container) override;
};

}  // namespace Framework
