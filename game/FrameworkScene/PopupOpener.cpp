/*
 * Turns an address, a template, a provider's result or a kept handle into a popup instance and
 * passes it to PopupStack::Open. New template instances start asleep under the global stage, so
 * injection is done before their components wake in the stack's hierarchy. A load that has already
 * finished skips the loading indicator; a pending one holds it until the result arrives and drops
 * it before the popup opens. Kept instances go back to the stage through an after-exit listener,
 * ready for the next opening.
 */
#include "FrameworkScene/PopupOpener.h"

#include "CoreScene/AddressableUtils.h"
#include "Core/DebugLogger.h"
#include "Core/Exceptions.h"
#include "CoreScene/GlobalStage.h"
#include "FrameworkScene/InjectTargetList.h"
#include "FrameworkScene/LoadingIndicator.h"
#include "FrameworkScene/PopupExits.h"
#include "FrameworkScene/PopupStack.h"
#include "FrameworkScene/SystemContainer.h"
#include "engine/Tasks/FrameWaits.h"
#include "engine/UI/Selectable.h"

namespace Framework {

namespace {
// The one after-exit listener of every kept instance: back to the stage, asleep.
const char g_keptInstanceKey = 0;
void ReturnToStage(Engine::GameObject* popup) {
    if (popup && !popup->IsDestroyed()) popup->transform()->SetParent(Core::GlobalStage::Get(), false);
}
}  // namespace

// --- PopupUtils ---------------------------------------------------------------------

Engine::GameObject* PopupUtils::InstantiatePopupOnStage(const Engine::Prefab& prefab, Engine::DiContainer* container,
                                                        const Engine::InjectArgs& extraArgs) {
    // Injection reaches just the components named in the root's InjectTargetList. Without a
    // container or a list the popup is still made, uninjected and without an error.
    Engine::GameObject* instance = Engine::Instantiate(prefab, Core::GlobalStage::Get(), [&](Engine::GameObject& root) {
        if (!container) return;
        if (auto* list = root.GetComponent<InjectTargetList>()) {
            for (Engine::IInjectable* target : list->Targets)
                if (target) container->Inject(*target, extraArgs);
        }
    });
    // PopupStack::FindOpenedByName compares this name, so it has to be the template's own.
    instance->SetName(prefab.name);
    return instance;
}

// --- PopupSingletonHandle -----------------------------------------------------------

PopupSingletonHandle::PopupSingletonHandle(std::string address)
    : _address(std::move(address)), _opHandle(std::make_shared<Core::AddressableAssetHandle<Engine::Prefab>>(_address)) {
    // Loading starts with the handle, so the first opening may already find the template there.
    _opHandle->Prewarm();
}

bool PopupSingletonHandle::IsReady() const {
    // A live instance or a held template is enough; after the first Get() the load handle is gone
    // and cannot be asked.
    if (_inst || _prefab) return true;
    return _opHandle && _opHandle->IsLoaded();
}

// Tries the live instance, then the held template, then the result of the load. The callers here
// first check IsReady() or await the load.
Engine::GameObject* PopupSingletonHandle::Get() {
    if (Engine::GameObject* inst = _inst.get()) return inst;
    if (!_prefab) {
        if (!_opHandle) _opHandle = std::make_shared<Core::AddressableAssetHandle<Engine::Prefab>>(_address);
        _prefab = _opHandle->Result();
        if (!_prefab) throw Core::InvalidOperationException("The popup template \"" + _address + "\" could not be loaded.");
        // _prefab now keeps the template, so an instance destroyed with its scene is rebuilt
        // without another load.
        _opHandle.reset();
    }
    Engine::GameObject* inst = Engine::Instantiate(*_prefab, Core::GlobalStage::Get());
    inst->SetName(_prefab->name);
    IPopupExit* exit = inst->GetComponent<IPopupExit>();
    if (!exit) {
        // The instance is removed before the throw and _inst is set last, so a popup without an
        // exit is neither left on the stage nor returned by a later Get().
        Engine::DestroyImmediate(inst);
        throw Core::InvalidOperationException("A kept popup needs an exit on its root: " + _address);
    }
    // Added once per instance, not per opening, so reuse does not pile up listeners. The key is
    // the address of the char.
    exit->AddAfterExit(&g_keptInstanceKey, &ReturnToStage);
    _inst = inst;
    return inst;
}

Engine::Task<Engine::GameObject*> PopupSingletonHandle::WaitReadyAsync() {
    if (!IsReady()) {
        // Awaiting the load itself: a failed load fails this task instead of leaving
        // its waiter (and the loading indicator it holds) waiting for ever.
        auto op = _opHandle;
        // The local op keeps the handle alive across the await: another waiter may finish first,
        // and its Get() resets _opHandle. In that case _prefab is already set and is kept.
        auto prefab = co_await op->GetResultAsync();
        if (!_prefab) _prefab = prefab;
    }
    co_return Get();
}

// --- PopupOpener --------------------------------------------------------------------

PopupOpener::PopupOpener(PopupStack& popupStack, std::shared_ptr<Engine::DiContainer> diContainer,
                         std::shared_ptr<LoadingIndicator> loadingIndicator)
    : _popupStack(&popupStack), _diContainer(std::move(diContainer)), _loadingIndicator(std::move(loadingIndicator)) {}

void PopupOpener::RegisterCustomPopupProvider(const std::string& address, std::shared_ptr<IPopupProvider> provider) {
    if (!provider) throw Core::ArgumentException("There is no provider.", "provider");
    if (_diContainer) provider->SetUp(*_diContainer);
    if (!_customPopupProviders.emplace(address, std::move(provider)).second)
        throw Core::ArgumentException("A popup provider is already registered for \"" + address + "\".", "address");
}

Engine::Task<Engine::GameObject*> PopupOpener::OpenAsync(const std::string& address, Engine::InjectArgs extraArgs) {
    auto it = _customPopupProviders.find(address);
    // A registered provider takes precedence over a template at the same address. Its instance
    // goes straight to the stack, so any injection is the provider's own job; it receives the
    // extra arguments for that.
    if (it != _customPopupProviders.end()) return OpenWithInstanceAsync(it->second->ProvideAsync(extraArgs));
    return OpenWithPrefabAsync(Core::AddressableUtils::LoadPrefabAsync(address), std::move(extraArgs));
}

Engine::Task<Engine::GameObject*> PopupOpener::OpenAsync(PopupSingletonHandle& handle) {
    if (handle.IsReady()) {
        Engine::GameObject* popup = OpenWithInstance(handle.Get());
        co_return popup;
    }
    // Optional because the opener may have been built without an indicator.
    std::optional<LoadingIndicatorScope> hold;
    if (_loadingIndicator) hold.emplace(_loadingIndicator->Scope());
    Engine::GameObject* popup = co_await handle.WaitReadyAsync();
    // Released before the stack opens the popup, as the inner blocks of the other two waiting
    // methods do.
    hold.reset();
    co_return OpenWithInstance(popup);
}

Engine::GameObject* PopupOpener::OpenWithPrefab(const Engine::Prefab& prefab, const Engine::InjectArgs& extraArgs) {
    Engine::GameObject* popup = PopupUtils::InstantiatePopupOnStage(prefab, _diContainer.get(), extraArgs);
    _popupStack->Open(popup);
    return popup;
}

Engine::Task<Engine::GameObject*> PopupOpener::OpenWithPrefabAsync(
    Engine::Task<std::shared_ptr<Engine::Prefab>> prefabLoad, Engine::InjectArgs extraArgs) {
    // A finished load opens without flashing the indicator. A failed one does not count as
    // successful, so it falls through to the await below, which rethrows its error.
    if (prefabLoad.IsCompletedSuccessfully()) {
        auto prefab = prefabLoad.Result();
        // A load can succeed and still yield no template.
        if (!prefab) throw Core::InvalidOperationException("The popup template is empty.");
        co_return OpenWithPrefab(*prefab, extraArgs);
    }
    std::shared_ptr<Engine::Prefab> prefab;
    {
        std::optional<LoadingIndicatorScope> hold;
        if (_loadingIndicator) hold.emplace(_loadingIndicator->Scope());
        prefab = co_await prefabLoad;
    }
    if (!prefab) throw Core::InvalidOperationException("The popup template is empty.");
    co_return OpenWithPrefab(*prefab, extraArgs);
}

// A null popup makes the stack throw. One that is already open is merely logged there, and the
// same pointer is returned to the caller.
Engine::GameObject* PopupOpener::OpenWithInstance(Engine::GameObject* popup) {
    _popupStack->Open(popup);
    return popup;
}

Engine::Task<Engine::GameObject*> PopupOpener::OpenWithInstanceAsync(Engine::Task<Engine::GameObject*> popupResolve) {
    if (popupResolve.IsCompletedSuccessfully()) co_return OpenWithInstance(popupResolve.Result());
    Engine::GameObject* popup = nullptr;
    {
        std::optional<LoadingIndicatorScope> hold;
        if (_loadingIndicator) hold.emplace(_loadingIndicator->Scope());
        popup = co_await popupResolve;
    }
    co_return OpenWithInstance(popup);
}

// --- PopupOpenButton ----------------------------------------------------------------

void PopupOpenButton::OnPointerClick(Engine::PointerEventData&) {
    if (!_button || !_button->IsInteractable() || !_system || !_system->PopupOpener) return;
    // The click starts the opening and does not wait for it.
    _system->PopupOpener->OpenAsync(_address).Forget();
}

}  // namespace Framework
