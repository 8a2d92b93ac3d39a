#pragma once
// The tower scene's services, bound in their fixed order. Each feature's flow is bound
// to the tower's service interface it implements. The order begins:
//   the new-cat flow (INewCatFlow), the long-take flag (ILongtakeFlag), the nonogram
//   start flow (INonogramGameStartFlow), the interior shop starter
//   (IInteriorShopStarter), the mission runner (IMissionRunner), the chore runner
//   (IChoreRunner), the camera position resolver (itself), the event handler
//   (disposable only: made with the scene), the gallery opener
//   (INonogramGalleryPopupOpener), the scene reloader (itself), the pencil refill
//   (TowerPencilUpdater, disposable only), the badge broadcast daemon (disposable
//   only: made with the scene) and the cat bubble manager.
// The services of features still to come (the cat-hide flag, the shop's delivery and
// purchase, the
// achievement daemons, the event loggers, the advert sentinel, the store and skin
// popup providers, the Otherland entrance, settings, the cat actors and the album) join
// this list in their places.
#include <memory>

#include "engine/DI/Installer.h"

namespace Framework {
class PopupOpener;
}
namespace GameModels {
class UserData;
}

namespace TowerScene {

class TowerSceneInstaller final : public Engine::Installer {
public:
    // Read from the installing container before the bindings are made.
    std::shared_ptr<Framework::PopupOpener> _popupOpener;
    std::shared_ptr<GameModels::UserData> _userData;

    void InstallBindings(Engine::DiContainer& container) override;
};

// The shared popup flows that the features of the tower use, bound in the tower scene
// after the game services: the not-enough-gold question, the mission information
// popup's opener, the treasure-card opener, the AUI disable flag and the
// hide-on-interior-shop flag.
class TowerGameServiceInstaller final : public Engine::Installer {
public:
    void InstallBindings(Engine::DiContainer& container) override;
};

}  // namespace TowerScene
