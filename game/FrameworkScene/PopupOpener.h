#pragma once
// Opens popups by the address of their template: loads it (or asks a registered
// provider for a ready instance), instantiates it asleep on the global stage, injects
// the components its template lists, and hands it to the popup stack. While a load is
// pending the loading indicator is held (and with it the input lock); it is released on
// every path, also when the load fails or the waiting flow is cancelled.
#include <memory>
#include <string>
#include <unordered_map>

#include "CoreScene/AddressableAssetHandle.h"
#include "engine/DI/DiContainer.h"
#include "engine/Scene/Prefab.h"
#include "engine/Scene/Ref.h"
#include "engine/Tasks/Task.h"
#include "engine/UI/EventSystem.h"

namespace Engine {
class Button;
}

namespace Framework {

class LoadingIndicator;
class PopupStack;
class SystemContainer;

class IPopupProvider {
public:
    virtual ~IPopupProvider() = default;
    virtual void SetUp(Engine::DiContainer&) {}
    // A popup instance made but not opened.
    virtual Engine::Task<Engine::GameObject*> ProvideAsync(const Engine::InjectArgs& extraArgs) = 0;
};

class PopupUtils {
public:
    // Instantiates the template under the global stage (none of its components wake),
    // names it after the template and injects the components its InjectTargetList
    // names, offering the extra arguments.
    static Engine::GameObject* InstantiatePopupOnStage(const Engine::Prefab& prefab, Engine::DiContainer* container,
                                                       const Engine::InjectArgs& extraArgs = {});
};

// A popup instantiated once and reused for every opening: after each exit it goes back
// to the stage, asleep, with whatever texts and state it was left with. An instance
// that was destroyed (with the scene it was open in) is made again on the next Get.
class PopupSingletonHandle {
public:
    explicit PopupSingletonHandle(std::string address);

    Engine::GameObject* Get();
    bool IsReady() const;
    Engine::Task<Engine::GameObject*> WaitReadyAsync();
    const std::string& Address() const { return _address; }

private:
    std::string _address;
    std::shared_ptr<Core::AddressableAssetHandle<Engine::Prefab>> _opHandle;
    std::shared_ptr<Engine::Prefab> _prefab;
    Engine::Ref<Engine::GameObject> _inst;
};

class PopupOpener {
public:
    PopupOpener(PopupStack& popupStack, std::shared_ptr<Engine::DiContainer> diContainer,
                std::shared_ptr<LoadingIndicator> loadingIndicator);

    PopupStack& GetPopupStack() const { return *_popupStack; }

    // Runs the provider's SetUp, then registers it; a second provider for one address
    // throws (after its SetUp) and the first stays.
    void RegisterCustomPopupProvider(const std::string& address, std::shared_ptr<IPopupProvider> provider);

    Engine::Task<Engine::GameObject*> OpenAsync(const std::string& address, Engine::InjectArgs extraArgs = {});
    Engine::Task<Engine::GameObject*> OpenAsync(PopupSingletonHandle& handle);
    Engine::GameObject* OpenWithPrefab(const Engine::Prefab& prefab, const Engine::InjectArgs& extraArgs = {});
    Engine::Task<Engine::GameObject*> OpenWithPrefabAsync(Engine::Task<std::shared_ptr<Engine::Prefab>> prefabLoad,
                                                          Engine::InjectArgs extraArgs = {});
    Engine::GameObject* OpenWithInstance(Engine::GameObject* popup);
    Engine::Task<Engine::GameObject*> OpenWithInstanceAsync(Engine::Task<Engine::GameObject*> popupResolve);

private:
    PopupStack* _popupStack;
    std::shared_ptr<Engine::DiContainer> _diContainer;
    std::shared_ptr<LoadingIndicator> _loadingIndicator;
    std::unordered_map<std::string, std::shared_ptr<IPopupProvider>> _customPopupProviders;
};

// Opens its popup by address when clicked while its button is interactable.
class PopupOpenButton : public Engine::Component, public Engine::IPointerClickHandler {
public:
    Engine::Button* _button = nullptr;
    std::string _address;
    std::shared_ptr<SystemContainer> _system;

    void OnPointerClick(Engine::PointerEventData& e) override;
};

}  // namespace Framework
