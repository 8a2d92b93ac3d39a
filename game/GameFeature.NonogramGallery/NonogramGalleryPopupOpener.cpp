/*
 * Builds the gallery popup from its prefab, hands it the requested level and an event logger, and
 * puts it on the popup stack. The OpenAsync without arguments registers the prefab's builder,
 * starts the load and passes that task to the other OpenAsync, which awaits it and ends in Open.
 * The button comes in by the same path through the interface and lets the returned task run on its
 * own.
 */
#include "GameFeature.NonogramGallery/NonogramGalleryPopupOpener.h"

#include "CoreScene/AddressableUtils.h"
#include "FrameworkScene/LoadingIndicator.h"
#include "FrameworkScene/PopupOpener.h"
#include "FrameworkScene/PopupStack.h"
#include "FrameworkScene/SystemContainer.h"
#include "GameFeature.NonogramGallery/NonogramGalleryContext.h"
#include "GameFeature.NonogramGallery/NonogramGalleryTemplate.h"
#include "GameModels/UserData.h"
#include "engine/DI/DiContainer.h"
#include "engine/Scene/GameObject.h"

namespace GameFeature::NonogramGallery {

NonogramGalleryPopupOpener::NonogramGalleryPopupOpener(std::shared_ptr<Engine::DiContainer> container,
                                                       std::shared_ptr<GameModels::UserData> userData,
                                                       std::shared_ptr<Framework::PopupOpener> popupOpener,
                                                       std::shared_ptr<Framework::LoadingIndicator> loadingIndicator)
    : _container(container), _userData(std::move(userData)), _popupOpener(std::move(popupOpener)),
      _loadingIndicator(std::move(loadingIndicator)) {}

Engine::GameObject* NonogramGalleryPopupOpener::Open(const Engine::Prefab& prefab,
                                                     std::optional<GameBase::Nonogram::NonogramThemeLevelKey> key) {
    // The member is weak, so the opener does not keep its container alive; this local pointer does
    // so until the popup is built.
    const std::shared_ptr<Engine::DiContainer> container = _container.lock();
    Engine::GameObject* popup = Framework::PopupUtils::InstantiatePopupOnStage(prefab, container.get());
    // Both fields are set before the popup goes on the stack. An empty key makes the presenter
    // start on the lobby.
    if (auto* context = popup->GetComponent<NonogramGalleryContext>()) {
        context->InitialThemeLevelKey = key;
        if (_userData) context->EventLogger.emplace(*_userData);
    }
    _popupOpener->GetPopupStack().Open(popup);
    return popup;
}

Engine::Task<Engine::GameObject*> NonogramGalleryPopupOpener::OpenAsync(Engine::Task<std::shared_ptr<Engine::Prefab>> prefabLoad,
                                                                        std::optional<GameBase::Nonogram::NonogramThemeLevelKey> key) {
    std::shared_ptr<Engine::Prefab> prefab;
    {
        // The optional lets the indicator be missing. The block ends the scope as soon as the load
        // is over, also when it throws, so the indicator is released before Open runs.
        std::optional<Framework::LoadingIndicatorScope> hold;
        if (_loadingIndicator) hold.emplace(_loadingIndicator->Scope());
        prefab = co_await std::move(prefabLoad);
    }
    co_return Open(*prefab, key);
}

Engine::Task<Engine::GameObject*> NonogramGalleryPopupOpener::OpenAsync() {
    // Must come before the load, which finds the prefab by this address.
    NonogramGalleryTemplate::Register();
    Engine::Task<std::shared_ptr<Engine::Prefab>> load = Core::AddressableUtils::LoadPrefabAsync(NonogramGalleryTemplate::Address);
    return OpenAsync(std::move(load), std::nullopt);
}

void NonogramGalleryOpenButton::Inject(Engine::InjectContext& context) {
    if (!_system) _system = context.TryResolve<Framework::SystemContainer>();
}

void NonogramGalleryOpenButton::OnPointerClick(Engine::PointerEventData&) {
    std::shared_ptr<INonogramGalleryPopupOpener> opener = _opener;
    // An opener set beforehand wins. One found here is not stored, so the next tap looks it up
    // again.
    if (!opener && _system && _system->Container()) opener = _system->Container()->TryResolve<INonogramGalleryPopupOpener>();
    if (!opener) return;
    opener->OpenAsync().Forget();
}

}  // namespace GameFeature::NonogramGallery
