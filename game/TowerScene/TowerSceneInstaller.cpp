#include "TowerScene/TowerSceneInstaller.h"

#include "App/SceneReloader.h"
#include "FrameworkScene/GlobalPopups.h"
#include "FrameworkScene/PopupOpener.h"
#include "GameFeature.MissionFlow/MissionRunner.h"
#include "GameFeature.MissionPopup/MissionInfoPopup.h"
#include "GameFeature.NonogramDifficultySelector/NonogramDifficultySelector.h"
#include "GameFeature.NonogramStart/NonogramStartInstaller.h"
#include "GameModels/UserData.h"
#include "GameServices/GameEventBus.h"
#include "GameUtils/MissionInfoPopupOpener.h"
#include "GameUtils/NotEnoughGoldFlow.h"
#include "GameUtils/PopupOpenerUtils.h"
#include "GameUtils/TowerCameraPositionResolver.h"
#include "TowerScene/StandInFeatureFlows.h"
#include "TowerScene/TowerEventHandler.h"
#include "engine/DI/DiContainer.h"

namespace TowerScene {

using namespace GameServices;

void TowerSceneInstaller::InstallBindings(Engine::DiContainer& container) {
    _popupOpener = container.Resolve<Framework::PopupOpener>();
    _userData = container.Resolve<GameModels::UserData>();

    container.BindInterfacesTo<StandInNewCatFlow, INewCatFlow>();
    GameFeature::NonogramStart::NonogramStartInstaller::Install(container);
    GameFeature::NonogramDifficultySelector::NonogramDifficultySelector::Register();
    container.BindInterfacesTo<StandInInteriorShopStarter, IInteriorShopStarter>();
    GameFeature::MissionPopup::MissionInfoPopup::Register();
    container.BindInterfacesTo<GameFeature::MissionFlow::MissionRunner, IMissionRunner>();
    container.BindInterfacesTo<StandInChoreRunner, IChoreRunner>();
    container.Bind<GameUtils::TowerCameraPositionResolver>();
    container.BindInterfacesTo<TowerEventHandler>();
    container.BindInterfacesTo<StandInNonogramGalleryPopupOpener, INonogramGalleryPopupOpener>();
    container.Bind<App::SceneReloader>();
}

void TowerGameServiceInstaller::InstallBindings(Engine::DiContainer& container) {
    auto bus = container.Resolve<GameEventBus>();
    container.BindInstance(std::make_shared<GameUtils::NotEnoughGoldFlow>(container.Resolve<Framework::GlobalPopupOpener>(), bus));
    container.BindInstance(std::make_shared<GameUtils::MissionInfoPopupOpener>(container.Resolve<Framework::PopupOpener>(), bus));
    container.BindInstance(std::make_shared<GameUtils::TreasureCardPopupOpener>());
}

}  // namespace TowerScene
