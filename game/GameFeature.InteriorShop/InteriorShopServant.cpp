/*
 * Carries out the shop's requests on the tower scene and the player's data. SetupEnvironment and
 * TearDownEnvironment form one pair around the visit, SetStageForCat and UnsetStage another around
 * the shown floor, and each pair undoes its own changes. A purchase goes through the transactor
 * first; its delivery is a separate two-step flow, instantiated and then played. Scene objects
 * that cannot be resolved are skipped, so the shop can run without them.
 */
#include "GameFeature.InteriorShop/InteriorShopServant.h"

#include "GameData/Tables.h"
#include "GameFeature.InteriorDeliveryFlow/InteriorDeliveryFlow.h"
#include "GameFeature.InteriorShop/TowerDimmedLayerFlag.h"
#include "GameModels/CatRepo.h"
#include "GameModels/DisplayValues.h"
#include "GameModels/MissionResultRepo.h"
#include "GameModels/UserData.h"
#include "GameServices/QuestProvider.h"
#include "GameServices/Transactor.h"
#include "WorldObjects/TowerActor.h"
#include "WorldObjects/TowerWorldObjects.h"
#include "engine/DI/DiContainer.h"
#include "engine/Scene/GameObject.h"

namespace GameFeature::InteriorShop {

// What is taken with Resolve is used later without a null check; what is taken with TryResolve may
// be null and is checked before each use. The container is held weakly, so the servant does not
// keep it alive.
InteriorShopServant::InteriorShopServant(Engine::InjectContext& context)
    : _container(context.Container().weak_from_this()),
      _userData(context.Resolve<GameModels::UserData>()),
      _transactor(context.Resolve<GameServices::Transactor>()),
      _displayValues(context.TryResolve<GameModels::DisplayValues>()),
      _questProvider(context.Resolve<GameServices::QuestProvider>()),
      _towerDimmedLayerFlag(context.TryResolve<TowerDimmedLayerFlag>()),
      _deliveryFlowStarter(context.TryResolve<InteriorDeliveryFlow::InteriorDeliveryFlowStarter>()) {}

// A failed lookup is not remembered, so the next call tries again; a found object is kept. The
// result is null while the tower is unbound or once the container is gone. Covers and CatHide work
// the same way.
WorldObjects::TowerActor* InteriorShopServant::Tower() {
    if (!_towerActor)
        if (auto c = _container.lock()) _towerActor = c->TryResolve<WorldObjects::TowerActor>();
    return _towerActor.get();
}

WorldObjects::BoxCoverManager* InteriorShopServant::Covers() {
    if (!_boxCoverManager)
        if (auto c = _container.lock()) _boxCoverManager = c->TryResolve<WorldObjects::BoxCoverManager>();
    return _boxCoverManager.get();
}

ICatActorHideFlag* InteriorShopServant::CatHide() {
    if (!_catActorHideFlag)
        if (auto c = _container.lock()) _catActorHideFlag = c->TryResolve<ICatActorHideFlag>();
    return _catActorHideFlag.get();
}

// _catsHidden keeps Set and Unset paired however often setup runs. It is raised only when the hide
// flag was really set, so a call that came too early can be made good by a later one.
void InteriorShopServant::SetupEnvironment() {
    if (ICatActorHideFlag* hide = CatHide(); hide && !_catsHidden) {
        hide->Set();
        _catsHidden = true;
    }
    if (WorldObjects::BoxCoverManager* covers = Covers())
        if (WorldObjects::TowerActor* tower = Tower()) covers->Sync(*tower);
}

// Leaves the floor covers alone; UnsetStage is what shows all the floors again.
void InteriorShopServant::TearDownEnvironment() {
    if (ICatActorHideFlag* hide = CatHide(); hide && _catsHidden) hide->Unset();
    _catsHidden = false;
}

// The dimming is registered under this servant, and UnsetStage removes it with the same key.
// Passing false adds no dimming but does not lift one set earlier, so moving between floors keeps
// it.
void InteriorShopServant::SetStageForCat(GameBase::CatType catType, bool enableDimmedLayer) {
    if (enableDimmedLayer && _towerDimmedLayerFlag) _towerDimmedLayerFlag->Set(this);
    if (WorldObjects::BoxCoverManager* covers = Covers()) covers->ShowOnlyOneBox(catType);
}

void InteriorShopServant::UnsetStage() {
    if (_towerDimmedLayerFlag) _towerDimmedLayerFlag->Unset(this);
    if (WorldObjects::BoxCoverManager* covers = Covers()) covers->ShowAllBoxes();
}

bool InteriorShopServant::BuyInterior(GameBase::InteriorKey key) {
    const bool done = _transactor->ExecuteInteriorPurchase(key);
    if (!done) Logger.Error("The interior purchase was refused: " + key.ToString());
    // The gold display is synced after a refusal too, and the caller learns the outcome from the
    // returned value alone.
    if (_displayValues) _displayValues->SyncGold(true);
    return done;
}

InteriorCollectionModel InteriorShopServant::BakeInteriorCollectionModel(GameBase::CatType catType) {
    const auto& tables = GameData::Tables::Instance();
    // Built from the mission table on the first bake and reused for every cat after that.
    if (!_interiorModelComparer) _interiorModelComparer.emplace(tables.Mission);
    const GameData::BoxInteriorTable& rows = tables.Interior[catType];
    const GameModels::CatModel* cat = nullptr;
    GameBase::InteriorBitField requirement(catType);
    if (_userData->CatRepo->TryGet(catType, cat)) {
        // The requirement getter takes no cat, so this check is what ties its answer to catType.
        // For a cat that is not in the repo, or whose mission is not in progress, the field built
        // from the cat type alone is passed on.
        if (_questProvider->IsInProgress(catType)) requirement = _questProvider->GetInProgressMissionRequirement();
    }
    return InteriorCollectionBaker::Bake(rows, *_interiorModelComparer, cat, requirement, *_userData->MissionResult,
                                         *_userData->Wallet);
}

// The level is a forecast: the one the tower will have after the mission that unlocks this piece.
GameBase::TowerLevel InteriorShopServant::GetTowerLevelToUnlockInterior(const GameData::InteriorInfo& info) {
    return _questProvider->GetEventualTowerLevelAfterCompleteMissionKey(info.ForceGetMissionKeyToCompleteForUnlock());
}

// The key is not used here, as the same flow object serves any piece;
// PlayInteriorDeliveryFlowAsync receives the key. The result can be null, which that method
// accepts.
Engine::Task<Engine::GameObject*> InteriorShopServant::InstantiateInteriorDeliveryFlowAsync(GameBase::InteriorKey) {
    if (!_deliveryFlowStarter) throw std::runtime_error("No delivery flow starter is bound.");
    auto starting = _deliveryFlowStarter->InstantiateAsync();
    InteriorDeliveryFlow::InteriorDeliveryFlow* flow = co_await starting;
    co_return flow ? flow->gameObject() : nullptr;
}

Engine::Task<void> InteriorShopServant::PlayInteriorDeliveryFlowAsync(Engine::GameObject* flowObject,
                                                                      Engine::GameObject* interiorCellTemplate,
                                                                      GameBase::InteriorKey key, bool isRequiredByMission) {
    // A null object, or one without the flow component, is logged and answered with a finished
    // task, so the awaiting caller goes on without a delivery.
    auto* flow = flowObject ? flowObject->GetComponent<InteriorDeliveryFlow::InteriorDeliveryFlow>() : nullptr;
    if (!flow || !_deliveryFlowStarter) {
        Logger.Error("No delivery flow to play for " + key.ToString());
        return Engine::Tasks::CompletedTask();
    }
    // The placeholder is replaced before the run starts, so the flow plays with the bought piece's
    // cell in place.
    flow->ReplaceInteriorPlaceholderByInstantiate(interiorCellTemplate);
    return _deliveryFlowStarter->RunAsync(*flow, key, isRequiredByMission);
}

}  // namespace GameFeature::InteriorShop
