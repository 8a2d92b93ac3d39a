/*
 * Wires the framework's services together in dependency order. The project installer binds the
 * locks and the back-key manager; the system installer resolves those, builds the other services
 * on them and keeps the results in its fields. The project bindings have to exist first, since the
 * popup stack and the pointer-guide factory take references to the resolved objects.
 */
#include "FrameworkScene/SystemContainer.h"

#include "CoreScene/CanvasRegistry.h"
#include "Core/Exceptions.h"
#include "FrameworkScene/BackKeyInputManager.h"
#include "Framework/BackKeyLock.h"
#include "FrameworkScene/GlobalPopups.h"
#include "Framework/GlobalTapGestureLock.h"
#include "FrameworkScene/GlobalTapGestureMask.h"
#include "FrameworkScene/InputLock.h"
#include "Framework/InterruptionLock.h"
#include "FrameworkScene/LoadingIndicator.h"
#include "Framework/MessageBus.h"
#include "Framework/NotiBadgeEventBus.h"
#include "FrameworkScene/PointerGuideFactory.h"
#include "FrameworkScene/PopupOpener.h"
#include "FrameworkScene/PopupStack.h"
#include "Framework/QuitPopupLock.h"
#include "FrameworkScene/SharedPopupBgManager.h"
#include "Framework/TransactionNotifier.h"
#include "engine/Scene/RectTransform.h"

namespace Framework {

void SystemContainer::InstallBindings(Engine::DiContainer& container) {
    // Weak, because the container holds this object through the binding below; a strong reference
    // would make a cycle that keeps both alive.
    _container = container.shared_from_this();
    InputLock = container.Resolve<Framework::InputLock>();
    BackKeyLock = container.Resolve<Framework::BackKeyLock>();
    BackKeyInputManager = container.Resolve<Framework::BackKeyInputManager>();
    InterruptionLock = container.Resolve<Framework::InterruptionLock>();

    // This object must already be owned by a shared_ptr, or shared_from_this throws.
    container.BindInstance(shared_from_this());
    GlobalTapGestureLock = std::make_shared<Framework::GlobalTapGestureLock>();
    GlobalTapGestureMask = std::make_shared<Framework::GlobalTapGestureMask>();
    container.BindInstance(GlobalTapGestureMask);
    QuitPopupLock = std::make_shared<Framework::QuitPopupLock>();
    container.BindInstance(QuitPopupLock);
    TransactionNotifier = std::make_shared<Framework::TransactionNotifier>();
    container.BindInstance(TransactionNotifier);
    MessageBus = std::make_shared<Framework::MessageBus>();
    container.BindInstance(MessageBus);
    NotiBadgeEventBus = std::make_shared<Framework::NotiBadgeEventBus>();
    container.BindInstance(NotiBadgeEventBus);

    Engine::RectTransform* root = PopupRootOverride ? PopupRootOverride : Core::CanvasRegistry::Popup();
    // A missing root stops the installation here, after the services above have been bound.
    if (!root) throw Core::InvalidOperationException("There is no popup canvas to stack popups on.");
    PopupStack = std::make_shared<Framework::PopupStack>(root, *BackKeyInputManager);
    container.BindInstance(PopupStack);

    // An indicator set beforehand is kept, and a second installation reuses the one made here.
    if (!_loadingIndicator) _loadingIndicator = std::make_shared<Framework::LoadingIndicator>();
    _loadingIndicator->SetInputLock(InputLock.get());
    // The opener takes the stack by reference, so the stack has to be made first.
    PopupOpener = std::make_shared<Framework::PopupOpener>(*PopupStack, container.shared_from_this(), _loadingIndicator);
    container.BindInstance(PopupOpener);
    GlobalPopupOpener = std::make_shared<Framework::GlobalPopupOpener>(*PopupStack);
    container.BindInstance(GlobalPopupOpener);
    // The image goes under the same root that the stack uses, which is what lets it lie behind the
    // containers.
    SharedPopupBgManager = std::make_shared<Framework::SharedPopupBgManager>(SharedPopupBgManager::CreateBg(root));
    container.BindInstance(SharedPopupBgManager);
    PointerGuideFactory = std::make_shared<Framework::PointerGuideFactory>(*InputLock, *InterruptionLock);
    container.BindInterfacesAndSelfTo<Framework::PointerGuideFactory, Engine::IDisposable>().FromInstance(
        PointerGuideFactory);

    // The loading indicator is an installer of its own; it binds itself after the
    // framework's services.
    _loadingIndicator->InstallBindings(container);
}

void ProjectFrameworkInstaller::InstallBindings(Engine::DiContainer& container) {
    auto backKeyLock = std::make_shared<BackKeyLock>();
    container.BindInstance(backKeyLock);
    // The input lock and the back-key manager are given the same back-key lock, the instance bound
    // above, so they work on one shared state.
    container.BindInstance(std::make_shared<InputLock>(backKeyLock));
    // The manager takes the lock by reference; the binding above keeps that lock alive after this
    // method returns.
    container.BindInterfacesAndSelfTo<BackKeyInputManager, Engine::ITickable>().FromInstance(
        std::make_shared<BackKeyInputManager>(*backKeyLock));
    container.BindInstance(std::make_shared<InterruptionLock>());
}


}  // namespace Framework
