#pragma once
// Decides which HUD buttons a player has: on every enable it sets the shop button, the
// shop's mission marker, the album button and badge, the gallery button and the play
// button from the record, then follows four events until disabled (a mission starts,
// a cat moves in, a mission completes, an interior delivery plays). The level widget's
// visibility is set once, when the HUD is made, and it appears with the first
// delivery. Buttons shown on events stay until the next enable.
#include <memory>
#include <optional>

#include "Core/DebugLogger.h"
#include "GameBase/CatType.h"
#include "engine/DI/Lifecycle.h"
#include "engine/Scene/Component.h"
#include "BusHook.h"

namespace Engine {
class Button;
class DiContainer;
class GameObject;
}
namespace Framework {
class SystemContainer;
}
namespace GameModels {
class UserData;
}
namespace GameServices {
class GameEventBus;
class INonogramGalleryPopupOpener;
}

namespace GameFeature::TowerWidgets {

class TowerWidgetController final : public Engine::Component, public Engine::IInjectable {
public:
    static inline const Core::DebugLogger Logger{"TowerWidgetController"};

    // Set on the template.
    Engine::GameObject* _levelWidget = nullptr;
    Engine::Button* _interiorShopButton = nullptr;
    Engine::GameObject* _interiorShopMissionFlag = nullptr;
    Engine::Button* _albumButton = nullptr;
    Engine::GameObject* _albumBadge = nullptr;
    Engine::Button* _galleryButton = nullptr;
    Engine::GameObject* _nonogramPlayButton = nullptr;

    void Inject(Engine::InjectContext& context) override;

    void HandleClickInteriorShop();
    void HandleClickGallery();
    // The cat of the floor nearest the world camera's height; none without cats.
    std::optional<GameBase::CatType> MostCenteredBox() const;

    bool IsTowerLevelUnlocked() const;
    bool IsInteriorShopUnlocked() const;
    bool IsAlbumUnlocked() const;
    bool IsNonogramUnlocked() const;

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    static void Show(Engine::GameObject* go, bool on);

    std::shared_ptr<Framework::SystemContainer> _system;
    std::shared_ptr<GameServices::GameEventBus> _gameEventBus;
    std::shared_ptr<GameModels::UserData> _userData;
    std::weak_ptr<Engine::DiContainer> _diContainer;

    BusHook _handleAfterCatMoveIn;
    BusHook _handleOnMissionComplete;
    BusHook _handleBoxInteriorAddCommand;  // the delivery transition
    bool _missionStartSubscribed = false;
};

}  // namespace GameFeature::TowerWidgets
