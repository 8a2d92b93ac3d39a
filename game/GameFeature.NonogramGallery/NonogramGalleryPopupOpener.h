#pragma once
// Opening the gallery popup. The tower scene's composition binds NonogramGalleryPopupOpener
// under INonogramGalleryPopupOpener; the HUD's gallery button and the level exit's
// gallery mode reach it through that interface.
#include <memory>
#include <optional>

#include "GameBase/Nonogram/NonogramThemeLevelKey.h"
#include "GameServices/INonogramGalleryPopupOpener.h"
#include "engine/DI/Lifecycle.h"
#include "engine/Scene/Component.h"
#include "engine/Scene/Prefab.h"
#include "engine/Tasks/Task.h"
#include "engine/UI/EventSystem.h"

namespace Engine {
class DiContainer;
}
namespace Framework {
class LoadingIndicator;
class PopupOpener;
class SystemContainer;
}
namespace GameModels {
class UserData;
}

namespace GameFeature::NonogramGallery {

// The gallery is opened through the game services' opener interface, which the tower
// scene binds and the HUD's gallery button and the level's exit resolve.
using INonogramGalleryPopupOpener = GameServices::INonogramGalleryPopupOpener;

class NonogramGalleryPopupOpener final : public INonogramGalleryPopupOpener {
public:
    NonogramGalleryPopupOpener(std::shared_ptr<Engine::DiContainer> container, std::shared_ptr<GameModels::UserData> userData,
                               std::shared_ptr<Framework::PopupOpener> popupOpener,
                               std::shared_ptr<Framework::LoadingIndicator> loadingIndicator);

    Engine::GameObject* Open(const Engine::Prefab& prefab, std::optional<GameBase::Nonogram::NonogramThemeLevelKey> key) override;
    Engine::Task<Engine::GameObject*> OpenAsync(Engine::Task<std::shared_ptr<Engine::Prefab>> prefabLoad,
                                                std::optional<GameBase::Nonogram::NonogramThemeLevelKey> key) override;
    Engine::Task<Engine::GameObject*> OpenAsync() override;

private:
    std::weak_ptr<Engine::DiContainer> _container;
    std::shared_ptr<GameModels::UserData> _userData;
    std::shared_ptr<Framework::PopupOpener> _popupOpener;
    std::shared_ptr<Framework::LoadingIndicator> _loadingIndicator;
};

// The gallery button: a tap asks the scene's opener for the gallery, without waiting.
class NonogramGalleryOpenButton final : public Engine::Component, public Engine::IPointerClickHandler, public Engine::IInjectable {
public:
    std::shared_ptr<Framework::SystemContainer> _system;
    std::shared_ptr<INonogramGalleryPopupOpener> _opener;  // resolved at the tap when unset

    void Inject(Engine::InjectContext& context) override;
    void OnPointerClick(Engine::PointerEventData& e) override;
};

}  // namespace GameFeature::NonogramGallery
