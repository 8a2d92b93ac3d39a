#include "TowerScene/TowerSceneInstaller.h"

#include "App/SceneReloader.h"
#include "FrameworkScene/GlobalPopups.h"
#include "FrameworkScene/PopupOpener.h"
#include "FrameworkScene/LoadingIndicator.h"
#include "GameFeature.InteriorShop/InteriorShopActivity.h"
#include "GameFeature.MissionFlow/MissionRunner.h"
#include "GameFeature.MissionPopup/MissionInfoPopup.h"
#include "GameFeature.NonogramDifficultySelector/NonogramDifficultySelector.h"
#include "GameFeature.NonogramGallery/NonogramGalleryPopupOpener.h"
#include "GameFeature.NonogramGallery/NonogramGalleryTemplate.h"
#include "GameFeature.NonogramStart/NonogramStartInstaller.h"
#include "GameFeature.CatBubble/CatBubbleManager.h"
#include "GameModels/UserData.h"
#include "GameServices/GameEventBus.h"
#include "GameUtils/LongtakeFlag.h"
#include "GameUtils/MissionInfoPopupOpener.h"
#include "GameUtils/NotiBadgeBroadcastDaemon.h"
#include "GameUtils/NotEnoughGoldFlow.h"
#include "GameUtils/PopupOpenerUtils.h"
#include "GameUtils/TowerCameraPositionResolver.h"
#include "GameFeature.TowerWidgets/TowerPencilUpdater.h"
#include "GameUtils/VisibilityFlags.h"
#include "TowerScene/StandInFeatureFlows.h"
#include "TowerScene/TowerEventHandler.h"
#include "engine/DI/DiContainer.h"

namespace TowerScene {

using namespace GameServices;

void TowerSceneInstaller::InstallBindings(Engine::DiContainer& container) {
    _popupOpener = container.Resolve<Framework::PopupOpener>();
    _userData = container.Resolve<GameModels::UserData>();

    container.BindInterfacesTo<StandInNewCatFlow, INewCatFlow>();
    container.BindInterfacesTo<GameUtils::LongtakeFlag, GameUtils::ILongtakeFlag>();
    GameFeature::NonogramStart::NonogramStartInstaller::Install(container);
    GameFeature::NonogramDifficultySelector::NonogramDifficultySelector::Register();
    GameFeature::InteriorShop::InteriorShopInstaller::Install(container);
    GameFeature::MissionPopup::MissionInfoPopup::Register();
    container.BindInterfacesTo<GameFeature::MissionFlow::MissionRunner, IMissionRunner>();
    container.BindInterfacesTo<StandInChoreRunner, IChoreRunner>();
    container.Bind<GameUtils::TowerCameraPositionResolver>();
    container.BindInterfacesTo<TowerEventHandler>();
    GameFeature::NonogramGallery::NonogramGalleryTemplate::Register();
    auto gallery = std::make_shared<GameFeature::NonogramGallery::NonogramGalleryPopupOpener>(
        container.shared_from_this(), _userData, _popupOpener, container.TryResolve<Framework::LoadingIndicator>());
    container.BindInterfacesTo<GameFeature::NonogramGallery::NonogramGalleryPopupOpener, INonogramGalleryPopupOpener>().FromInstance(
        std::move(gallery));
    container.Bind<App::SceneReloader>();
    container.BindInterfacesTo<GameFeature::TowerWidgets::TowerPencilUpdater>();
    container.BindInterfacesTo<GameUtils::NotiBadgeBroadcastDaemon>();
    // The bubble reservations; the views join when the tower's bubble views are built.
    container.BindInstance(std::make_shared<GameFeature::CatBubble::CatBubbleManager>(
        std::make_shared<GameFeature::CatBubble::NoViewCatBubbleGameObjectManager>()));
}

void TowerGameServiceInstaller::InstallBindings(Engine::DiContainer& container) {
    auto bus = container.Resolve<GameEventBus>();
    container.BindInstance(std::make_shared<GameUtils::NotEnoughGoldFlow>(container.Resolve<Framework::GlobalPopupOpener>(), bus));
    container.BindInstance(std::make_shared<GameUtils::MissionInfoPopupOpener>(container.Resolve<Framework::PopupOpener>(), bus));
    container.BindInstance(std::make_shared<GameUtils::TreasureCardPopupOpener>());
    container.BindInstance(std::make_shared<GameUtils::AUIDisableFlag>());
    container.BindInstance(std::make_shared<GameUtils::HideOnInteriorShopFlag>());
}

}  // namespace TowerScene
