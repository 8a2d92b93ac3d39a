/*
 * Fills the tower scene's container with the services the tower's features work through.
 * TowerGameServiceInstaller binds the shared popup flows, indicators and flags, and
 * TowerSceneInstaller binds the feature flows; ComposeTower adds the first before the second. The
 * popup features also register their templates on the way, because a template belongs to the asset
 * side and a binding to the container. Some services are built on the spot from what the container
 * can already resolve, others by factories that look up their parts through the container handed
 * to them. Parts fetched with TryResolve are optional and reach their user as null when nothing is
 * bound.
 */
#include "TowerScene/TowerSceneInstaller.h"

#include "App/SceneReloader.h"
#include "FrameworkScene/GlobalPopups.h"
#include "FrameworkScene/PopupOpener.h"
#include "FrameworkScene/LoadingIndicator.h"
#include "GameFeature.InteriorShop/InteriorShopActivity.h"
#include "GameFeature.MissionFlow/MissionRunner.h"
#include "GameFeature.Otherland/OtherlandInstaller.h"
#include "GameFeature.MissionFlow/TowerLongtakeAdapter.h"
#include "GameFeature.TowerLevelUpPopup/TowerLevelUpPopup.h"
#include "FrameworkScene/SystemContainer.h"
#include "GameFeature.MissionPopup/MissionInfoPopup.h"
#include "GameFeature.ChoreGame/ChoreInstaller.h"
#include "GameFeature.NewCatLongtake/NewCatFlow.h"
#include "GameFeature.NewCatLongtake/NewCatTemplates.h"
#include "GameFeature.NewCatPopup/NewCatPopup.h"
#include "GameFeature.NonogramDifficultySelector/NonogramDifficultySelector.h"
#include "GameFeature.NonogramGallery/NonogramGalleryPopupOpener.h"
#include "GameFeature.NonogramGallery/NonogramGalleryTemplate.h"
#include "GameFeature.NonogramStart/NonogramStartInstaller.h"
#include "GameFeature.CatBubble/BubbleServiceContainer.h"
#include "GameFeature.CatBubble/CatBubbleManager.h"
#include "GameFeature.PencilPopup/NotEnoughPencilPopup.h"
#include "GameFeature.PencilStore/PencilStoreInstaller.h"
#include "GameFeature.SkinSelector/SkinSelector.h"
#include "GameFeature.CatBubble/MissionBubbles.h"
#include "GameFeature.CheatPopup/CheatUtils.h"
#include "GameBase/PencilUpdateFlag.h"
#include "GameBase/SaveFlag.h"
#include "GameServicesScene/PencilAdFlow.h"
#include "GameServices/Transactor.h"
#include "GameFeature.CatRelationshipMaxEvent/CatRelationshipMaxEvent.h"
#include "GameModels/UserData.h"
#include "GameServices/GameEventBus.h"
#include "GameUtils/LongtakeFlag.h"
#include "GameUtils/MissionInfoPopupOpener.h"
#include "GameUtils/NotiBadgeBroadcastDaemon.h"
#include "GameUtils/NotEnoughGoldFlow.h"
#include "GameUtils/PopupOpenerUtils.h"
#include "GameUtils/TowerCameraPositionResolver.h"
#include "GameFeature.TowerWidgets/TowerPencilUpdater.h"
#include "GameUtils/SceneFlagActions.h"
#include "GameUtils/TowerSentinels.h"
#include "GameUtils/VisibilityFlags.h"
#include "Framework/TransactionNotifier.h"
#include "GameServices/QuestProvider.h"
#include "TowerScene/TowerAchievementInstaller.h"
#include "TowerScene/TowerCollectionFeatures.h"
#include "TowerScene/TowerEventHandler.h"
#include "engine/DI/DiContainer.h"

namespace TowerScene {

using namespace GameServices;

// The two Resolve calls come first because the cheats need the record at once and the gallery
// opener takes both objects as constructor arguments further down. Both must therefore be bound
// before this installer runs.
void TowerSceneInstaller::InstallBindings(Engine::DiContainer& container) {
    _popupOpener = container.Resolve<Framework::PopupOpener>();
    _userData = container.Resolve<GameModels::UserData>();
    // Developer cheats asked for on the command line (none in a normal run), before the
    // tower is built from the record.
    if (auto& cheats = GameFeature::CheatPopup::CheatRequests::Current(); cheats.Any())
        if (auto saveFlag = container.TryResolve<GameBase::SaveFlag>()) {
            // Applying the names changes the record in place, so it has to happen before anything
            // reads the cats or the wallet from it. Requests can exist without names; then nothing
            // is applied here, but the record and the save flag are still handed over below.
            if (!cheats.Names.empty()) GameFeature::CheatPopup::CheatUtils::Apply(cheats.Names, *_userData, *saveFlag);
            // The requests object is held by reference, so these two assignments outlast this
            // method and keep the record and the flag reachable through CheatRequests::Current().
            // Without a bound SaveFlag neither is set and no cheat is applied.
            cheats.Record = _userData;
            cheats.Flag = saveFlag;
        }

    // The new cat: its popup, its flow and the long take's templates.
    GameFeature::NewCatPopup::NewCatPopup::Register();
    GameFeature::NewCatLongtake::NewCatTemplates::Register();
    // The first type is the class to be made, the ones after it the interfaces it is asked for by.
    // Where no interface follows, as with TowerEventHandler below, no feature asks for the object
    // by a service interface.
    container.BindInterfacesTo<GameFeature::NewCatLongtake::NewCatFlow, INewCatFlow>();
    container.BindInterfacesTo<GameUtils::LongtakeFlag, GameUtils::ILongtakeFlag>();
    // The rewarded advert that pays pencils, shared by the store's daily page and the
    // not-enough-pencil popup.
    container.Bind<GameServicesScene::PencilAdFlow>().FromFactory([](Engine::DiContainer& c) {
        // The system container is optional here: without it the flow gets a null loading
        // indicator. The Transactor below is fetched with Resolve, so it is a required part.
        auto system = c.TryResolve<Framework::SystemContainer>();
        GameServicesScene::PencilEarnEffectHook earn;
        // The hook receives only the raw pointer and does not keep the flag alive, so the flag's
        // owner has to outlive the advert flow. When no flag is bound the hook keeps its default
        // value.
        if (auto flag = c.TryResolve<GameBase::PencilUpdateFlag>()) earn.PencilUpdateFlag = flag.get();
        return std::make_shared<GameServicesScene::PencilAdFlow>(c.Resolve<Transactor>(), system ? system->_loadingIndicator : nullptr,
                                                                 std::move(earn));
    });
    GameFeature::NonogramStart::NonogramStartInstaller::Install(container);
    GameFeature::NonogramDifficultySelector::NonogramDifficultySelector::Register();
    GameFeature::InteriorShop::InteriorShopInstaller::Install(container);
    GameFeature::MissionPopup::MissionInfoPopup::Register();
    container.BindInterfacesTo<GameFeature::MissionFlow::MissionRunner, IMissionRunner>();
    GameFeature::ChoreGame::ChoreInstaller::Install(container);  // the chore runner and daemons
    GameFeature::Otherland::OtherlandInstaller::Install(container);
    container.BindInterfacesTo<GameFeature::MissionFlow::TowerLongtakeAdapter, GameFeature::MissionFlow::IMissionLongtakeFlag>();
    GameFeature::TowerLevelUpPopup::TowerLevelUpPopup::Register(container.TryResolve<Framework::SystemContainer>());
    // Bound under its own type because TowerSceneInitializer resolves it that way and asks it for
    // the height at which the camera comes to rest.
    container.Bind<GameUtils::TowerCameraPositionResolver>();
    container.BindInterfacesTo<TowerEventHandler>();
    GameFeature::NonogramGallery::NonogramGalleryTemplate::Register();
    // Built by hand instead of by the container, since it takes the container itself.
    // shared_from_this needs the container to be owned by a shared_ptr already; otherwise it
    // throws std::bad_weak_ptr. The record and the popup opener are passed as copies, so this
    // installer's own members stay filled.
    auto gallery = std::make_shared<GameFeature::NonogramGallery::NonogramGalleryPopupOpener>(
        container.shared_from_this(), _userData, _popupOpener, container.TryResolve<Framework::LoadingIndicator>());
    // FromInstance makes the container serve the object built above. The local pointer is moved
    // in, so gallery is empty after this statement and must not be used below it.
    container.BindInterfacesTo<GameFeature::NonogramGallery::NonogramGalleryPopupOpener, INonogramGalleryPopupOpener>().FromInstance(
        std::move(gallery));
    container.Bind<App::SceneReloader>();
    container.BindInterfacesTo<GameFeature::TowerWidgets::TowerPencilUpdater>();
    // The pencil store, the not-enough-pencil popup and the two skin selectors.
    GameFeature::PencilPopup::NotEnoughPencilPopup::Register();
    GameFeature::PencilStore::PencilStoreInstaller::Install(container);
    GameFeature::SkinSelector::SkinSelectorTemplates::Install(container);
    container.BindInterfacesTo<GameUtils::NotiBadgeBroadcastDaemon>();
    GameFeature::CatBubble::BubbleServiceContainer::Install(container);
    container.BindInterfacesTo<GameUtils::CatActorHideFlag, GameUtils::ICatActorHideFlag>();
    // Settings, achievements, the album, the save history, the letter and wait-for-updates.
    TowerCollectionFeatures::Install(container);
    // The mission bubbles, the relationship event and the routing of bubble taps.
    container.BindInterfacesAndSelfTo<GameFeature::CatBubble::MissionBubbleShowDaemon>();
    GameFeature::CatRelationshipMaxEvent::CatRelationshipMaxEventRunner::Register();
    // Bound by its own type as well as by the bubble side's interface, so that code knowing only
    // ICatRelationshipMaxEventRunner and code naming the runner class can both ask for it.
    container.BindInterfacesAndSelfTo<GameFeature::CatRelationshipMaxEvent::CatRelationshipMaxEventRunner,
                                      GameFeature::CatBubble::ICatRelationshipMaxEventRunner>();
    container.BindInterfacesAndSelfTo<GameFeature::CatBubble::CatBubbleTapHandler>();
}

// Most objects here are created immediately, so the event bus and both popup openers must already
// be resolvable when this runs. The bus is fetched once and shared, which puts the gold question
// and the mission popup's opener on the same event stream.
void TowerGameServiceInstaller::InstallBindings(Engine::DiContainer& container) {
    auto bus = container.Resolve<GameEventBus>();
    container.BindInstance(std::make_shared<GameUtils::NotEnoughGoldFlow>(container.Resolve<Framework::GlobalPopupOpener>(), bus));
    container.BindInstance(std::make_shared<GameUtils::MissionInfoPopupOpener>(container.Resolve<Framework::PopupOpener>(), bus));
    container.BindInstance(std::make_shared<GameUtils::TreasureCardPopupOpener>());
    container.BindInstance(std::make_shared<GameUtils::AUIDisableFlag>());
    container.BindInstance(std::make_shared<GameUtils::HideOnInteriorShopFlag>());
    // The tower's indicators and registry; the achievement checking and toast lock.
    container.Bind<GameUtils::NewCatAffordableSentinel>().FromFactory([](Engine::DiContainer& c) {
        // The record is required, since its Wallet is read as soon as the factory runs. The quest
        // provider and the transaction notifier are optional; with neither bound, the sentinel is
        // built from null, the wallet and null.
        auto userData = c.Resolve<GameModels::UserData>();
        return std::make_shared<GameUtils::NewCatAffordableSentinel>(
            c.TryResolve<QuestProvider>(), userData->Wallet, c.TryResolve<Framework::TransactionNotifier>());
    });
    container.BindInstance(std::make_shared<GameUtils::TowerSceneObjectRegistry>());
    TowerAchievementInstaller::Install(container);
}

}  // namespace TowerScene
